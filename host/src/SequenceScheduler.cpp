#include "SequenceScheduler.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "clocks.h"
#include "host/World.h"
#include "host/contract.h"
#include "host/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MOXIE_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define MOXIE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define MOXIE_POISON(p, n) ((void)(p), (void)(n))
#define MOXIE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace host::detail {

void wait_outside_sequence() {
    contract_breach(
        "co_await on a host wait outside a running sequence: start the coroutine with start_sequence(...) "
        "instead of resuming it by hand",
        __FILE__, __LINE__);
}

void task_log_exception() {
    log_error("[host] a sequence ended with an exception");
}

namespace {
bool by_id(const SeqTask* a, const SeqTask* b) {
    return a->id < b->id;
}
}  // namespace

SequenceScheduler::~SequenceScheduler() {
    clear();
    // The chunks destroy every slot, the ended ones too.
    for (auto& c : chunks_) MOXIE_UNPOISON(c.get(), sizeof(SeqTask) * task_chunk);
}

SeqTask* SequenceScheduler::new_task() {
    SeqTask* t;
    if (!free_tasks_.empty()) {
        t = free_tasks_.back();
        free_tasks_.pop_back();
        MOXIE_UNPOISON(t, sizeof(SeqTask));
        return t;
    }
    if (chunk_used_ == task_chunk) {
        chunks_.push_back(std::make_unique<SeqTask[]>(task_chunk));
        chunk_used_ = 0;
    }
    return &chunks_.back()[chunk_used_++];
}

void SequenceScheduler::free_task(SeqTask* t) {
    *t = SeqTask{};
    MOXIE_POISON(t, sizeof(SeqTask));  // a use after the end is the sanitizer's to report
    free_tasks_.push_back(t);
}

SequenceHandle SequenceScheduler::start(Component& owner, Sequence s) {
    SeqTask* t = new_task();
    t->id = ++task_serial_;
    t->owner = Ref<Component>(&owner);
    t->owner_ptr = &owner;
    t->root = s.release();
    t->step.current = t->root;
    t->suspend_frame = w_.frame();
    SeqTask& ref = *t;
    tasks_.push_back(t);
    link_task(owner, ref);
    resume_task(ref);
    return SequenceHandle{ref.id};
}

void SequenceScheduler::clear() {
    for (SeqTask* t : tasks_)
        if (!t->dead) destroy_task(*t);
    scaled_heap_.clear();
    real_heap_.clear();
    next_frame_.clear();
    next_frame_sorted_ = true;
    last_parked_id_ = 0;
    polled_.clear();
    for (SeqTask* t : tasks_) free_task(t);
    tasks_.clear();
}

SeqTask* SequenceScheduler::find(std::uint64_t id) const {
    auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                               [](const SeqTask* t, std::uint64_t v) { return t->id < v; });
    return it != tasks_.end() && (*it)->id == id ? *it : nullptr;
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
    using W = Step::Wait;
    switch (t.step.wait) {
        case W::Scaled:
        case W::Real: {
            auto& heap = t.step.wait == W::Scaled ? scaled_heap_ : real_heap_;
            heap.emplace_back(t.due_us, &t);
            std::push_heap(heap.begin(), heap.end(), std::greater<>{});
            t.in_heap = true;
            return;
        }
        case W::Frame:
        case W::None:
            if (t.id < last_parked_id_) next_frame_sorted_ = false;
            last_parked_id_ = t.id;
            next_frame_.push_back(&t);
            return;
        case W::Task:
            ++task_waits_;
            [[fallthrough]];
        case W::Until:
            polled_.push_back(&t);
            return;
    }
}

void SequenceScheduler::resume_task(SeqTask& t) {
    Step* saved = g_step;
    g_step = &t.step;
    t.running = true;
    if (t.step.wait == Step::Wait::Task && task_waits_ > 0) --task_waits_;
    if (t.step.wait == Step::Wait::Until) t.step.pred = nullptr;
    t.step.wait = Step::Wait::None;
    t.step.current.resume();
    t.running = false;
    g_step = saved;
    after_step(t);
}

void SequenceScheduler::after_step(SeqTask& t) {
    if (t.step.finished) {
        finish_task(t);
    } else if (t.stop_requested) {
        destroy_task(t);
    } else {
        // The step's wait starts now, on its clock.
        t.suspend_frame = w_.frame();
        if (t.step.wait == Step::Wait::Scaled) t.due_us = w_.now_us() + to_us(t.step.seconds);
        if (t.step.wait == Step::Wait::Real) t.due_us = w_.unscaled_now_us() + to_us(t.step.seconds);
        park_task(t);
    }
}

void SequenceScheduler::finish_task(SeqTask& t) {
    const std::uint64_t id = t.id;
    const bool failed = t.step.failed;
    destroy_task(t);
    if (task_waits_ == 0) return;
    // Sequences waiting on this one go on in this frame (or stop with it, if it failed).
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        SeqTask& w = *tasks_[i];
        if (w.dead || w.running || w.step.wait != Step::Wait::Task || w.step.wait_task != id) continue;
        if (failed) {
            destroy_task(w);
        } else if (w.suspend_frame < w_.frame() && w.owner && !w.owner->object().pending_removal()) {
            std::erase(polled_, &w);  // leaves the polled list at once
            resume_task(w);
        } else {
            --task_waits_;
            w.step.wait = Step::Wait::Frame;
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
    if (t.step.wait == Step::Wait::Task && task_waits_ > 0) --task_waits_;
    unlink_task(t);
    const std::uint64_t id = t.id;
    const bool finished = t.step.finished;
    auto root = std::exchange(t.root, {});
    t.step.pred = nullptr;
    if (root) root.destroy();
    // A sequence waiting on one that was stopped is stopped with it.
    if (finished || task_waits_ == 0) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        SeqTask& w = *tasks_[i];
        if (!w.dead && w.step.wait == Step::Wait::Task && w.step.wait_task == id) destroy_task(w);
    }
}

void SequenceScheduler::owner_removing(Component& c) {
    for (SeqTask* t = c.seq_first_; t; t = t->owner_next) t->owner_pending = true;
}

void SequenceScheduler::owner_destroyed(Component& c) {
    log_error("[host] a component was destroyed with sequences still running; they stop unresumed");
    for (SeqTask* t = c.seq_first_; t;) {
        SeqTask* next = t->owner_next;
        t->owner_pending = true;
        t->owner_prev = t->owner_next = nullptr;
        t->owner_ptr = nullptr;
        t = next;
    }
    c.seq_first_ = nullptr;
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
    const SeqTask* t = find(id);
    return t && !t->dead && !t->stop_requested;
}

std::size_t SequenceScheduler::running_count() const {
    std::size_t n = 0;
    for (const auto& t : tasks_)
        if (!t->dead && !t->stop_requested) ++n;
    return n;
}

void SequenceScheduler::run_due() {
    using W = Step::Wait;
    // The frame waits come first, as they are; sequences parked during this phase join the next frame's list
    // and so are not due before the next frame.
    due_now_.clear();
    due_now_.swap(next_frame_);
    bool sorted = next_frame_sorted_;
    next_frame_sorted_ = true;
    last_parked_id_ = 0;
    const std::size_t frame_waits = due_now_.size();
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
    if (!polled_.empty()) {
        polled_scratch_.swap(polled_);
        polled_.clear();
        for (SeqTask* t : polled_scratch_) {
            if (t->dead) continue;
            const bool due = t->step.wait == W::Until  ? !t->step.pred || t->step.pred()
                             : t->step.wait == W::Task ? !running(t->step.wait_task)
                                                       : true;  // a frame wait left here by finish_task
            if (due && !t->dead) {
                if (t->step.wait == W::Task && task_waits_ > 0) --task_waits_;
                if (t->step.wait == W::Until) t->step.pred = nullptr;
                t->step.wait = W::Frame;  // already judged due; re-parks as a frame wait if it cannot run now
                due_now_.push_back(t);
            } else if (!t->dead) {
                polled_.push_back(t);
            }
        }
        polled_scratch_.clear();
    }
    // Several sequences due in one frame resume in start order.
    if (due_now_.size() > frame_waits) sorted = false;
    if (!sorted) std::sort(due_now_.begin(), due_now_.end(), by_id);
    const std::int64_t frame = w_.frame();
    Step* const outer = g_step;
    // A sequence that waits for the next frame again stays where it is: the due list is compacted in place
    // into the next frame's list, in the order it was walked. Only the others (new sequences, re-parked
    // ones) join next_frame_ meanwhile, and are appended after the walk.
    SeqTask** const due = due_now_.data();
    const std::size_t n = due_now_.size();
    std::size_t kept = 0;
    auto resume_due = [&](SeqTask* t) {
        if (t->dead || t->running) return;
        // A live sequence's owner exists: it stops them before it goes, and its destructor disowns any left.
        if (t->suspend_frame >= frame || t->owner_pending) {
            park_task(*t);  // waits on: a removal destroys it at the end of the frame
            return;
        }
        // resume_task, for a sequence due here (its wait was judged already).
        g_step = &t->step;
        t->running = true;
        t->step.wait = W::None;
        t->step.current.resume();
        t->running = false;
        if (t->step.wait == W::Frame && !(t->step.finished | t->stop_requested)) [[likely]] {
            t->suspend_frame = frame;
            due[kept++] = t;
            return;
        }
        g_step = outer;
        after_step(*t);
    };
    // Nothing adds to due_now_ meanwhile. The tasks and their frames are spread over the heap: fetch a few
    // ahead.
    constexpr std::size_t ahead = 6;
    std::size_t i = 0;
    for (; i + ahead < n; ++i) {
        __builtin_prefetch(due[i + ahead]);
        resume_due(due[i]);
    }
    for (; i < n; ++i) resume_due(due[i]);
    g_step = outer;
    // The kept ones are in walk order, so in start order; those that joined meanwhile follow them.
    const bool joined_in_order =
        next_frame_.empty() ||
        (next_frame_sorted_ && (kept == 0 || due[kept - 1]->id < next_frame_.front()->id));
    due_now_.resize(kept);
    due_now_.insert(due_now_.end(), next_frame_.begin(), next_frame_.end());
    next_frame_.swap(due_now_);
    next_frame_sorted_ = joined_in_order;
    last_parked_id_ = next_frame_.empty() ? 0 : next_frame_.back()->id;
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
    // Dead sequences leave the lists first (in order, so a sorted list stays sorted); those in a heap stay
    // allocated until the heap drops them.
    auto dead = [](const SeqTask* t) { return t->dead; };
    std::erase_if(next_frame_, dead);
    std::erase_if(polled_, dead);
    std::erase_if(tasks_, [this](SeqTask* t) {
        if (!t->dead || t->in_heap) return false;
        free_task(t);
        return true;
    });
}

}  // namespace host::detail
