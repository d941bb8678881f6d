/*
 * Gives generic code a compile-time tuple pairing each scene-set field of Main with its member
 * pointer.
 */
#pragma once
// The boot component's field list (see engine/scene/field_list.h), for the type registry and the
// script face.

#include <tuple>

#include "core/main.h"
#include "engine/scene/field_list.h"

namespace hollin::engine {

// Must be visible wherever ComponentFields<Main> is used, so include this header there.
template <>
struct ComponentFields<core::Main> {
    using C = core::Main;
    static constexpr auto Fields() {
        // The strings are the keys scene documents use: the built-in first scene sets
        // "m_LogoShowTime" to 1.0, so renaming one breaks such documents.
        return std::tuple{DeclareField("m_BundleMode", &C::m_BundleMode),
                          DeclareField("m_LuaBundleMode", &C::m_LuaBundleMode),
                          DeclareField("m_UpdateMode", &C::m_UpdateMode),
                          DeclareField("m_BootAsRelease", &C::m_BootAsRelease),
                          DeclareField("m_PatchPath", &C::m_PatchPath),
                          DeclareField("m_PatchDebugPath", &C::m_PatchDebugPath),
                          DeclareField("m_PatchIgnorePaths", &C::m_PatchIgnorePaths),
                          DeclareField("m_LogoShowTime", &C::m_LogoShowTime)};
    }
};

}  // namespace hollin::engine
