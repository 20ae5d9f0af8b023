#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace host {

namespace detail {
struct SeqTask;
SeqTask* current_task();
// Called by the awaiters below on the task that is running.
void task_wait_scaled(SeqTask* t, double seconds);
void task_wait_real(SeqTask* t, double seconds);
void task_wait_frame(SeqTask* t);
void task_wait_until(SeqTask* t, std::function<bool()> pred);
void task_wait_task(SeqTask* t, std::uint64_t id);
void task_set_current(SeqTask* t, std::coroutine_handle<> h);
void task_finished(SeqTask* t, bool failed);
void task_log_exception();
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
            detail::SeqTask* t = detail::current_task();
            if (p.continuation && !p.failed) {
                detail::task_set_current(t, p.continuation);
                return p.continuation;
            }
            detail::task_finished(t, p.failed);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        bool failed = false;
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
        detail::task_set_current(detail::current_task(), inner.h_);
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
        void await_suspend(std::coroutine_handle<>) { detail::task_wait_task(detail::current_task(), id); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id}; }
};
bool sequence_running(SequenceHandle h);

namespace detail {
struct ScaledWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { task_wait_scaled(current_task(), seconds); }
    void await_resume() const noexcept {}
};
struct RealWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { task_wait_real(current_task(), seconds); }
    void await_resume() const noexcept {}
};
struct FrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { task_wait_frame(current_task()); }
    void await_resume() const noexcept {}
};
struct UntilWait {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { task_wait_until(current_task(), std::move(pred)); }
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
