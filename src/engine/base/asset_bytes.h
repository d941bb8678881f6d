#pragma once
// The bytes an asset owns, as read from its bundle.
//
// A byte vector whose sized construction and resize leave the new bytes unset: a bundle entry is
// read or inflated straight into a buffer of its final size, so filling it with zeroes first would
// only write every byte twice. Code that needs zeroes asks for them (resize(n, 0), or a value).

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace hollin::engine {

/// std::allocator, except that an element made without a value is default-initialised (for a
/// byte: left as it was) rather than value-initialised.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

using AssetBytes = std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>>;

/// A copy of `bytes` as asset bytes (an asset made from bytes held elsewhere).
inline AssetBytes AssetBytesOf(std::span<const std::uint8_t> bytes) {
    return AssetBytes(bytes.begin(), bytes.end());
}

}  // namespace hollin::engine
