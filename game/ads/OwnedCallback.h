#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "host/Component.h"
#include "host/Object.h"
#include "host/Ref.h"

namespace game {

// A callback that belongs to a component, like an owned event subscription: once the owner is removed
// (from the moment its removal is asked for, as the host stops calling it then) it is dropped, never
// called. An empty one (no owner, or no function) never runs.
class OwnedCallback {
public:
    OwnedCallback() = default;
    OwnedCallback(host::Component* owner, std::function<void()> fn) : owner_(owner), fn_(std::move(fn)) {}
    // An operation of the owner itself.
    template <typename C, typename B, typename = std::enable_if_t<std::is_base_of_v<B, C>>>
    OwnedCallback(C* owner, void (B::*op)())
        : owner_(owner), fn_([r = host::Ref<B>(owner), op] {
              if (B* c = r.get()) (c->*op)();
          }) {}

    // Whether calling it would run it: it has a function and its owner is still there.
    explicit operator bool() const {
        const host::Component* o = owner_.get();
        return fn_ && o && !o->removed() && !o->object().pending_removal();
    }
    // Runs it when its owner is still there; returns whether it ran.
    bool operator()() const {
        if (!*this) return false;
        // A copy: the callback may replace or clear the one it was called through.
        std::function<void()> fn = fn_;
        fn();
        return true;
    }
    host::Component* owner() const { return owner_.get(); }

private:
    host::Ref<host::Component> owner_;
    std::function<void()> fn_;
};

}  // namespace game
