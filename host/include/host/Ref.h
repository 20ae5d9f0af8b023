#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "host/contract.h"

namespace host {

class Object;
class Component;

namespace detail {

// Every object and component owns one slot; a handle is (slot, generation). Releasing a slot bumps its
// generation, so every handle to the old target reads empty. Slots are process-wide and generations are
// never reset, so a handle kept across runs can never see a newer target.
class HandleTable {
public:
    struct Slot {
        void* ptr = nullptr;
        std::uint32_t gen = 1;
    };
    std::uint32_t acquire(void* ptr);
    void release(std::uint32_t index);
    std::uint32_t generation(std::uint32_t index) const { return slots_[index].gen; }
    void* get(std::uint32_t index, std::uint32_t gen) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.gen == gen ? s.ptr : nullptr;
    }

private:
    std::vector<Slot> slots_;  // slot 0 (made by the first acquire) is never handed out
    std::vector<std::uint32_t> free_;
};

// Constant-initialised, so that every handle check is a plain load (no guard of a function's static).
inline constinit HandleTable g_handle_table{};
inline HandleTable& handles() {
    return g_handle_table;
}

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t gen = 0;
};

Handle handle_of(const Object* o);
Handle handle_of(const Component* c);

}  // namespace detail

// A generation-checked handle: empty once its target is removed.
template <typename T>
class Ref {
public:
    using target_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit by design, like a pointer
        if (p) h_ = detail::handle_of(p);
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : h_(other.raw_handle()) {
        // a handle of U is a handle of its base T: the slot holds the same object
    }

    T* get() const {
        void* p = detail::handles().get(h_.index, h_.gen);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<std::remove_const_t<T>, Object>) {
            return static_cast<T*>(p);
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    // Only on a Ref known to hold its target: an empty one is a broken contract. Where no safe value exists
    // (release builds), the breach is logged before the null dereference so that the log names the cause.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return h_.index == o.h_.index && h_.gen == o.h_.gen; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { h_ = {}; }
    detail::Handle raw_handle() const { return h_; }
    static Ref from_raw(detail::Handle h) {
        Ref r;
        r.h_ = h;
        return r;
    }

private:
    T* checked() const {
        T* p = get();
        if (!p) [[unlikely]] {
            if constexpr (std::is_same_v<std::remove_const_t<T>, Object>)
                detail::empty_ref_breach(nullptr);
            else
                detail::empty_ref_breach(&std::remove_const_t<T>::static_class);
        }
        return p;
    }

    detail::Handle h_;
};

namespace detail {
// Class-level slots and values register here so that one reset clears all of them.
class Resettable {
public:
    Resettable();
    virtual ~Resettable();
    Resettable(const Resettable&) = delete;
    Resettable& operator=(const Resettable&) = delete;
    virtual void reset_for_run() = 0;
};
void reset_class_state();
}  // namespace detail

// A class-level slot (`static ClassSlot<GameManager> Instance;`): a Ref that a run reset clears.
template <typename T>
class ClassSlot : public detail::Resettable {
public:
    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.operator->(); }
    explicit operator bool() const { return ref_.get() != nullptr; }
    ClassSlot& operator=(T* p) {
        ref_ = Ref<T>(p);
        return *this;
    }
    ClassSlot& operator=(std::nullptr_t) {
        ref_.reset();
        return *this;
    }
    bool operator==(const T* p) const { return ref_.get() == p; }
    // "Registers itself if the slot is empty": a slot holding a removed object reads as empty.
    bool claim_if_empty(T* p) {
        if (ref_.get()) return false;
        ref_ = Ref<T>(p);
        return true;
    }
    const Ref<T>& ref() const { return ref_; }
    void reset_for_run() override { ref_.reset(); }

private:
    Ref<T> ref_;
};

// A class-level value with the default it returns to at each run reset.
template <typename T>
class ClassValue : public detail::Resettable {
public:
    explicit ClassValue(T initial = T{}) : initial_(initial), value_(initial) {}
    operator const T&() const { return value_; }  // NOLINT
    const T& get() const { return value_; }
    T& mut() { return value_; }
    ClassValue& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    void reset_for_run() override { value_ = initial_; }

private:
    T initial_;
    T value_;
};

}  // namespace host
