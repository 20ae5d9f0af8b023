#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "host/Component.h"
#include "host/Ref.h"

namespace host::detail {

// One started sequence: its outermost coroutine frame and the innermost frame to resume.
struct SeqTask {
    enum class Wait : std::uint8_t { None, Scaled, Real, Frame, Until, Task };
    std::uint64_t id = 0;
    Ref<Component> owner;
    Component* owner_ptr = nullptr;  // identity only, for stops; never dereferenced without `owner`
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;
    Wait wait = Wait::None;
    std::int64_t due_us = 0;
    std::function<bool()> pred;
    std::uint64_t wait_task = 0;
    std::int64_t suspend_frame = 0;
    SeqTask* owner_prev = nullptr;  // the owner's list of its sequences
    SeqTask* owner_next = nullptr;
    bool in_heap = false;    // parked in a timed-wait heap
    bool in_polled = false;  // parked in the list checked every frame
    bool running = false;
    bool stop_requested = false;
    bool finished = false;
    bool failed = false;
    bool dead = false;
};

}  // namespace host::detail
