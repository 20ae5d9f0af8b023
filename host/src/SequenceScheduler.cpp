#include "SequenceScheduler.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "clocks.h"
#include "host/World.h"
#include "host/contract.h"
#include "host/log.h"

namespace host::detail {

namespace {
SeqTask* g_task = nullptr;  // the sequence whose step is running

// A wait awaited by a coroutine that the host did not start has no sequence to park.
bool in_sequence(const SeqTask* t) {
    return HOST_CONTRACT(t,
                         "co_await on a host wait outside a running sequence: start the coroutine with "
                         "start_sequence(...) instead of resuming it by hand");
}
}  // namespace

// ---- the awaiters call these -----------------------------------------------------------------------

SeqTask* current_task() {
    return g_task;
}
void task_wait_scaled(SeqTask* t, double seconds) {
    if (!in_sequence(t)) return;
    World& w = World::current();
    t->wait = SeqTask::Wait::Scaled;
    t->due_us = w.now_us() + to_us(seconds);
    t->suspend_frame = w.frame();
}
void task_wait_real(SeqTask* t, double seconds) {
    if (!in_sequence(t)) return;
    World& w = World::current();
    t->wait = SeqTask::Wait::Real;
    t->due_us = w.unscaled_now_us() + to_us(seconds);
    t->suspend_frame = w.frame();
}
void task_wait_frame(SeqTask* t) {
    if (!in_sequence(t)) return;
    t->wait = SeqTask::Wait::Frame;
    t->suspend_frame = World::current().frame();
}
void task_wait_until(SeqTask* t, std::function<bool()> pred) {
    if (!in_sequence(t)) return;
    t->wait = SeqTask::Wait::Until;
    t->pred = std::move(pred);
    t->suspend_frame = World::current().frame();
}
void task_wait_task(SeqTask* t, std::uint64_t id) {
    if (!in_sequence(t)) return;
    t->wait = SeqTask::Wait::Task;
    t->wait_task = id;
    t->suspend_frame = World::current().frame();
}
void task_set_current(SeqTask* t, std::coroutine_handle<> h) {
    if (!in_sequence(t)) return;
    t->current = h;
}
void task_finished(SeqTask* t, bool failed) {
    if (!in_sequence(t)) return;
    t->finished = true;
    t->failed = failed;
}
void task_log_exception() {
    log_error("[host] a sequence ended with an exception");
}

// ---- the scheduler ---------------------------------------------------------------------------------

SequenceScheduler::~SequenceScheduler() {
    clear();
}

SequenceHandle SequenceScheduler::start(Component& owner, Sequence s) {
    auto t = std::make_unique<SeqTask>();
    t->id = ++task_serial_;
    t->owner = Ref<Component>(&owner);
    t->owner_ptr = &owner;
    t->root = s.release();
    t->current = t->root;
    t->suspend_frame = w_.frame();
    SeqTask& ref = *t;
    tasks_.push_back(std::move(t));
    link_task(owner, ref);
    resume_task(ref);
    return SequenceHandle{ref.id};
}

void SequenceScheduler::clear() {
    for (auto& t : tasks_)
        if (!t->dead) destroy_task(*t);
    scaled_heap_.clear();
    real_heap_.clear();
    polled_.clear();
    tasks_.clear();
}

void SequenceScheduler::link_task(Component& owner, SeqTask& t) {
    t.owner_next = owner.seq_first_;
    if (owner.seq_first_) owner.seq_first_->owner_prev = &t;
    owner.seq_first_ = &t;
}

void SequenceScheduler::unlink_task(SeqTask& t) {
    Component* owner = t.owner.get();
    if (t.owner_prev)
        t.owner_prev->owner_next = t.owner_next;
    else if (owner && owner->seq_first_ == &t)
        owner->seq_first_ = t.owner_next;
    if (t.owner_next) t.owner_next->owner_prev = t.owner_prev;
    t.owner_prev = t.owner_next = nullptr;
}

void SequenceScheduler::park_task(SeqTask& t) {
    using W = SeqTask::Wait;
    if (t.wait == W::Scaled || t.wait == W::Real) {
        auto& heap = t.wait == W::Scaled ? scaled_heap_ : real_heap_;
        heap.emplace_back(t.due_us, &t);
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
        t.in_heap = true;
    } else {
        if (t.wait == W::Task) ++task_waits_;
        polled_.push_back(&t);
        t.in_polled = true;
    }
}

void SequenceScheduler::resume_task(SeqTask& t) {
    SeqTask* saved = g_task;
    g_task = &t;
    t.running = true;
    if (t.wait == SeqTask::Wait::Task && task_waits_ > 0) --task_waits_;
    t.wait = SeqTask::Wait::None;
    t.pred = nullptr;
    t.current.resume();
    t.running = false;
    g_task = saved;
    if (t.finished) {
        finish_task(t);
    } else if (t.stop_requested) {
        destroy_task(t);
    } else {
        park_task(t);
    }
}

void SequenceScheduler::finish_task(SeqTask& t) {
    const std::uint64_t id = t.id;
    const bool failed = t.failed;
    destroy_task(t);
    if (task_waits_ == 0) return;
    // Sequences waiting on this one go on in this frame (or stop with it, if it failed).
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        SeqTask& w = *tasks_[i];
        if (w.dead || w.running || w.wait != SeqTask::Wait::Task || w.wait_task != id) continue;
        if (failed) {
            destroy_task(w);
        } else if (w.suspend_frame < w_.frame() && w.owner && !w.owner->object().pending_removal()) {
            w.in_polled = false;  // leaves the polled list lazily
            std::erase(polled_, &w);
            resume_task(w);
        } else {
            --task_waits_;
            w.wait = SeqTask::Wait::Frame;
        }
    }
}

void SequenceScheduler::destroy_task(SeqTask& t) {
    if (t.dead) return;
    if (t.running) {
        t.stop_requested = true;  // never destroy a frame while it runs: the step goes on to its next wait
        return;
    }
    t.dead = true;
    tasks_dirty_ = true;
    if (t.in_heap) ++dead_in_heaps_;
    if (t.wait == SeqTask::Wait::Task && task_waits_ > 0) --task_waits_;
    unlink_task(t);
    const std::uint64_t id = t.id;
    const bool finished = t.finished;
    auto root = std::exchange(t.root, {});
    t.pred = nullptr;
    if (root) root.destroy();
    // A sequence waiting on one that was stopped is stopped with it.
    if (finished || task_waits_ == 0) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        SeqTask& w = *tasks_[i];
        if (!w.dead && w.wait == SeqTask::Wait::Task && w.wait_task == id) destroy_task(w);
    }
}

void SequenceScheduler::stop(Component& owner, SequenceHandle h) {
    for (SeqTask* t = owner.seq_first_; t; t = t->owner_next)
        if (t->id == h.id) {
            destroy_task(*t);
            return;
        }
}

void SequenceScheduler::stop_all(Component& c) {
    // Stopping one may stop others (its waiters), so take the ids first.
    std::vector<std::uint64_t> ids;
    for (SeqTask* t = c.seq_first_; t; t = t->owner_next)
        if (!t->dead && !t->stop_requested) ids.push_back(t->id);
    for (std::uint64_t id : ids)
        for (SeqTask* t = c.seq_first_; t; t = t->owner_next)
            if (t->id == id) {
                destroy_task(*t);
                break;
            }
}

bool SequenceScheduler::running(std::uint64_t id) const {
    for (const auto& t : tasks_)
        if (t->id == id) return !t->dead && !t->stop_requested;
    return false;
}

std::size_t SequenceScheduler::running_count() const {
    std::size_t n = 0;
    for (const auto& t : tasks_)
        if (!t->dead && !t->stop_requested) ++n;
    return n;
}

void SequenceScheduler::run_due() {
    using W = SeqTask::Wait;
    due_now_.clear();
    // Sequences parked during this phase are not due before the next frame.
    for (auto* heap : {&scaled_heap_, &real_heap_}) {
        const std::int64_t now = heap == &scaled_heap_ ? w_.now_us() : w_.unscaled_now_us();
        while (!heap->empty() && heap->front().first <= now) {
            std::pop_heap(heap->begin(), heap->end(), std::greater<>{});
            SeqTask* t = heap->back().second;
            heap->pop_back();
            t->in_heap = false;
            if (t->dead) {
                --dead_in_heaps_;
                continue;
            }
            due_now_.push_back(t);
        }
    }
    polled_scratch_.swap(polled_);
    polled_.clear();
    for (SeqTask* t : polled_scratch_) {
        t->in_polled = false;
        if (t->dead) continue;
        bool due = false;
        switch (t->wait) {
            case W::Frame:
            case W::None:
                due = true;
                break;
            case W::Until:
                due = !t->pred || t->pred();
                break;
            case W::Task:
                due = !running(t->wait_task);
                break;
            default:
                break;
        }
        if (due && !t->dead) {
            if (t->wait == W::Task && task_waits_ > 0) --task_waits_;
            t->wait = W::Frame;  // already judged due; re-parks as a frame wait if it cannot run now
            due_now_.push_back(t);
        } else if (!t->dead) {
            polled_.push_back(t);
            t->in_polled = true;
        }
    }
    polled_scratch_.clear();
    // Several sequences due in one frame resume in start order.
    std::sort(due_now_.begin(), due_now_.end(),
              [](const SeqTask* a, const SeqTask* b) { return a->id < b->id; });
    for (SeqTask* t : due_now_) {
        if (t->dead || t->running) continue;
        Component* owner = t->owner.get();
        if (t->suspend_frame >= w_.frame() || !owner || owner->removed() ||
            owner->object().pending_removal()) {
            park_task(*t);  // waits on: a removal destroys it at the end of the frame
            continue;
        }
        resume_task(*t);
    }
    due_now_.clear();
    compact_tasks();
}

void SequenceScheduler::compact_tasks() {
    if (dead_in_heaps_ > 64 && dead_in_heaps_ * 2 > scaled_heap_.size() + real_heap_.size()) {
        for (auto* heap : {&scaled_heap_, &real_heap_}) {
            std::erase_if(*heap, [](const Parked& p) {
                if (!p.second->dead) return false;
                p.second->in_heap = false;
                return true;
            });
            std::make_heap(heap->begin(), heap->end(), std::greater<>{});
        }
        dead_in_heaps_ = 0;
    }
    if (!tasks_dirty_) return;
    tasks_dirty_ = false;
    std::erase_if(tasks_,
                  [](const std::unique_ptr<SeqTask>& t) { return t->dead && !t->in_heap && !t->in_polled; });
}

}  // namespace host::detail
