#pragma once

#include <coroutine>
#include <cstdint>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host::detail {

// One started sequence: its outermost coroutine frame, and its step (the innermost frame to resume and what
// it waits for). What a frame's walk reads of it comes first, in one cache line.
struct alignas(64) SeqTask {
    std::uint64_t id = 0;
    std::int64_t suspend_frame = 0;
    Ref<Component> owner;
    bool owner_pending = false;  // its owner, or the owner's object, is being removed
    bool in_heap = false;        // parked in a timed-wait heap
    bool running = false;
    bool stop_requested = false;
    bool dead = false;
    Step step;
    std::coroutine_handle<> root;
    std::int64_t due_us = 0;
    Component* owner_ptr = nullptr;  // identity only, for stops; never dereferenced without `owner`
    SeqTask* owner_prev = nullptr;   // the owner's list of its sequences
    SeqTask* owner_next = nullptr;
};

}  // namespace host::detail
