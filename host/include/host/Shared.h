#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {

struct ClassInfo;

// Whether a shared object missing from its class-level slot is then looked for in the scene.
enum class Fallback { scene_search, none };

namespace detail {
// The scene's single shown component of the class (subclasses match), found as find_object_of_type
// finds it: nothing pending removal, survivors first, then scene order.
Component* scene_single(const ClassInfo& cls);
}  // namespace detail

// The one way to reach a shared object: the class-level slot's occupant while it is alive, else (unless
// the caller must not search) the scene's single shown T.
template <typename T>
T* shared(const ClassSlot<T>& slot, Fallback fallback = Fallback::scene_search) {
    if (T* t = slot.get()) return t;
    if (fallback == Fallback::none) return nullptr;
    return static_cast<T*>(detail::scene_single(T::static_class()));
}

// The same, after a reference the caller keeps (a field it filled earlier) while that one is alive.
template <typename T>
T* shared(const Ref<T>& kept, const ClassSlot<T>& slot, Fallback fallback = Fallback::scene_search) {
    if (T* t = kept.get()) return t;
    return shared(slot, fallback);
}

// A class without a slot: the kept reference while it is alive, else the scene's single shown T.
template <typename T>
T* shared(const Ref<T>& kept) {
    if (T* t = kept.get()) return t;
    return static_cast<T*>(detail::scene_single(T::static_class()));
}

}  // namespace host
