#pragma once
// Engine objects and the references that hold them.
//
// Every scene object, component and asset is an intrusively reference-counted Object. Code holds
// Ref<T>. Destroying an object does not free it: it sets the destroyed flag, and from then on every
// Ref to it tests false, compares equal to nullptr and get() returns nullptr, while the memory stays
// valid until the last Ref goes. "An object the engine has destroyed counts as absent" is therefore
// one test everywhere.
//
// Reference counts are atomic so that a Ref may be released on a worker thread (a finished web
// request, for instance); everything else about an Object belongs to the main thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace hollin::engine {

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// A process-unique id, never reused; positive for every object.
    int InstanceId() const { return instance_id_; }
    bool IsDestroyed() const { return destroyed_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void AddRef() const { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() const {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

  protected:
    /// Sets the destroyed flag once and calls OnDestroyed. Subclasses that own other objects
    /// (a scene object its components) extend destruction through OnDestroyed.
    void MarkDestroyed();
    virtual void OnDestroyed() {}
    friend class World;  // the world runs destruction for scene objects and components

  private:
    mutable std::atomic<int> refs_{0};
    int instance_id_;
    bool destroyed_ = false;
    std::string name_;
};

/// A strong reference that reads as empty once its object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.raw()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->Release();
    }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    /// The object, or nullptr when absent or destroyed.
    T* get() const { return p_ && !p_->IsDestroyed() ? p_ : nullptr; }
    /// The object even when destroyed (its memory is valid): for identity, ids and clean-up.
    T* raw() const { return p_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }

    /// Gives up ownership without releasing (for move conversions).
    T* detach() { return std::exchange(p_, nullptr); }

    /// Identity: the same object, destroyed or not.
    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    /// Absence, as `if (ref)` sees it: true for an empty Ref and for one whose object is destroyed.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

  private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

/// dynamic_cast for references; empty when the object is not a T. A destroyed object keeps its type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.raw()));
}

}  // namespace hollin::engine
