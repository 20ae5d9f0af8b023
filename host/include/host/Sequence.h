#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace host {

namespace detail {
struct SeqTask;
// The step of a sequence that is running: what it asks for (a wait, or its end) and the innermost frame to
// resume next. The scheduler reads it when the step returns; the awaiters below write it.
struct Step {
    enum class Wait : std::uint8_t { None, Scaled, Real, Frame, Until, Task };
    std::coroutine_handle<> current;
    Wait wait = Wait::None;
    bool finished = false;
    bool failed = false;
    double seconds = 0.0;  // a timed wait's length
    std::uint64_t wait_task = 0;
    std::function<bool()> pred;
};
// The running step, null outside one.
inline Step* g_step = nullptr;
// A host wait awaited by a coroutine that the host did not start: reports the broken contract.
void wait_outside_sequence();
inline Step* running_step() {
    Step* s = g_step;
    if (!s) [[unlikely]]
        wait_outside_sequence();
    return s;
}
void task_log_exception();
// Coroutine frames of sequences come from pools of a few sizes, so that the frames of sequences started
// together sit together; a frame's walk over them then reads memory in order.
void* frame_alloc(std::size_t size);
void frame_free(void* p, std::size_t size) noexcept;
}  // namespace detail

// A timed sequence: a coroutine started on the component that owns it (Component::start_sequence). It
// runs only once started, so a call whose result is dropped is a mistake the compiler reports.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type h) noexcept {
            promise_type& p = h.promise();
            detail::Step* s = detail::running_step();
            if (p.continuation && !p.failed) {
                if (s) s->current = p.continuation;
                return p.continuation;
            }
            if (s) {
                s->finished = true;
                s->failed = p.failed;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        bool failed = false;
        static void* operator new(std::size_t size) { return detail::frame_alloc(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::frame_free(p, size); }
        Sequence get_return_object() { return Sequence(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            failed = true;
            detail::task_log_exception();
        }
    };

    Sequence() = default;
    explicit Sequence(handle_type h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    handle_type release() { return std::exchange(h_, {}); }

    // `co_await other_sequence()` runs it as part of this sequence and goes on in the frame it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    handle_type h_;
};

struct Sequence::Awaiter {
    Sequence inner;
    bool await_ready() const noexcept { return !inner.h_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) {
        inner.h_.promise().continuation = outer;
        if (detail::Step* s = detail::running_step()) s->current = inner.h_;
        return inner.h_;
    }
    void await_resume() const noexcept {}
};
inline Sequence::Awaiter Sequence::operator co_await() && {
    return Awaiter{std::move(*this)};
}

// A started sequence. `co_await handle` waits for it to end; if it is stopped instead, the waiting
// sequence is stopped with it.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;

    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<>) {
            if (detail::Step* s = detail::running_step()) {
                s->wait = detail::Step::Wait::Task;
                s->wait_task = id;
            }
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id}; }
};
bool sequence_running(SequenceHandle h);

namespace detail {
struct ScaledWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) {
        if (Step* s = running_step()) {
            s->wait = Step::Wait::Scaled;
            s->seconds = seconds;
        }
    }
    void await_resume() const noexcept {}
};
struct RealWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) {
        if (Step* s = running_step()) {
            s->wait = Step::Wait::Real;
            s->seconds = seconds;
        }
    }
    void await_resume() const noexcept {}
};
struct FrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) {
        if (Step* s = running_step()) s->wait = Step::Wait::Frame;
    }
    void await_resume() const noexcept {}
};
struct UntilWait {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) {
        if (Step* s = running_step()) {
            s->wait = Step::Wait::Until;
            s->pred = std::move(pred);
        }
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Every wait names its clock: scaled time stops while the game is paused, real time does not.
inline detail::ScaledWait wait(double seconds) {
    return {seconds};
}
inline detail::RealWait wait_real(double seconds) {
    return {seconds};
}
inline detail::FrameWait next_frame() {
    return {};
}
inline detail::UntilWait wait_until(std::function<bool()> pred) {
    return {std::move(pred)};
}

}  // namespace host
