#pragma once
// A component with a field of every kind the type registry reads: a number, a text, an enumeration,
// a vector, a list of texts, references to an object, a component and a list of objects of the same
// document, and a list of records. The scene document tests and the document fuzzer build templates with it.
// It counts its Awake calls.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene_object.h"

namespace hollin::testing {

/// A record in a list field: plain data and a reference, declared once by field name.
struct Link {
    engine::Ref<engine::SceneObject> to;
    engine::Vector2 weight{1, 1};
    static constexpr auto kFieldRecord =
        std::make_tuple(std::pair{"to", &Link::to}, std::pair{"weight", &Link::weight});
};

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
    std::vector<Link> links;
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
        .Field("links", &Linker::links)
        .Register();
}

}  // namespace hollin::testing
