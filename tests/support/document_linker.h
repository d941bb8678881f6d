#pragma once
// A component with a field of every kind the type registry reads: a number, a text, an enumeration,
// a vector, a list of texts, and references to an object, a component and a list of objects of the
// same document. The scene document tests and the document fuzzer build templates with it. It counts
// its Awake calls.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/component_types.h"
#include "engine/math.h"
#include "engine/scene_object.h"

namespace hollin::testing {

class Linker : public engine::Component {
  public:
    enum class Mode { A = 0, B = 3 };

    int count = 0;
    std::string label;
    Mode mode = Mode::A;
    engine::Vector3 offset;
    std::vector<std::string> tags;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Linker> peer;
    std::vector<engine::Ref<engine::SceneObject>> list;
    int awakes = 0;

  protected:
    void Awake() override { ++awakes; }
};

/// Registers Linker under the type name "Linker".
inline void RegisterLinker() {
    engine::DefineComponent<Linker>("Linker")
        .Field("count", &Linker::count)
        .Field("label", &Linker::label)
        .Field("mode", &Linker::mode)
        .Field("offset", &Linker::offset)
        .Field("tags", &Linker::tags)
        .Field("target", &Linker::target)
        .Field("peer", &Linker::peer)
        .Field("list", &Linker::list)
        .Register();
}

}  // namespace hollin::testing
