#pragma once
// dynamic_cast for the walks that ask every component of every object what it is (drawing, layout):
// whether a class is a T is remembered per class, so a component that is not one costs a short look-up
// instead of a cast, and one that is costs one cast. Main thread only.

#include <typeinfo>
#include <vector>

namespace hollin::engine::ui {

template <class T, class C>
T* UiCast(C* c) {
    if (!c) return nullptr;
    struct Known {
        const std::type_info* type;
        bool is;
    };
    // Not per-run state: whether a C++ type is a T never changes, so a reset keeps what was learnt.
    static std::vector<Known> known;
    const std::type_info* type = &typeid(*c);
    for (const Known& k : known)
        if (k.type == type) return k.is ? dynamic_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    known.push_back({type, t != nullptr});
    return t;
}

}  // namespace hollin::engine::ui
