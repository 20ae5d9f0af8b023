#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "SeqTask.h"
#include "host/Sequence.h"

namespace host {
class Component;
class World;
}  // namespace host

namespace host::detail {

// The run's timed sequences: each belongs to the component that started it, waits parked (timed waits in
// min-heaps by due time, frame waits in the next frame's list, the others in a list checked every frame, so
// a frame costs nothing for a sequence that is not due) and is resumed at most once per frame, in start
// order. The next frame's list is filled in start order as the sequences resume, so it needs sorting only
// in a frame where a sequence joins it out of turn.
class SequenceScheduler {
public:
    explicit SequenceScheduler(const World& w) : w_(w) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the body up to its first wait. The caller has checked that the owner may own a sequence.
    SequenceHandle start(Component& owner, Sequence s);
    // The owner, or its object, is pending removal: its sequences resume no more.
    void owner_removing(Component& c);
    // The owner is being destroyed with sequences still linked (a broken host invariant): they are never
    // resumed again.
    void owner_destroyed(Component& c);
    void stop(Component& owner, SequenceHandle h);
    void stop_all(Component& c);
    bool running(std::uint64_t id) const;
    // Sequences started and not yet finished or stopped.
    std::size_t running_count() const;
    // The frame's due sequences, in start order.
    void run_due();
    // The end of the run: every frame is destroyed, none resumed.
    void clear();

private:
    void resume_task(SeqTask& t);
    // What the step that just returned asked for: its end, its stop, or a wait to park.
    void after_step(SeqTask& t);
    void finish_task(SeqTask& t);
    void destroy_task(SeqTask& t);
    void compact_tasks();
    void park_task(SeqTask& t);
    void link_task(Component& owner, SeqTask& t);
    void unlink_task(SeqTask& t);
    SeqTask* find(std::uint64_t id) const;

    // Tasks live in chunks, so that sequences started together sit together and a frame's walk over them
    // reads memory in order; ended ones are reused.
    SeqTask* new_task();
    void free_task(SeqTask* t);
    static constexpr std::size_t task_chunk = 64;
    std::vector<std::unique_ptr<SeqTask[]>> chunks_;
    std::size_t chunk_used_ = task_chunk;
    std::vector<SeqTask*> free_tasks_;

    const World& w_;               // its clocks
    std::vector<SeqTask*> tasks_;  // in start order, so by id
    using Parked = std::pair<std::int64_t, SeqTask*>;
    std::vector<Parked> scaled_heap_, real_heap_;
    std::vector<SeqTask*> next_frame_;  // frame waits
    bool next_frame_sorted_ = true;
    std::uint64_t last_parked_id_ = 0;  // of the last sequence that joined next_frame_
    std::vector<SeqTask*> polled_, polled_scratch_, due_now_;
    std::size_t dead_in_heaps_ = 0;
    std::size_t task_waits_ = 0;  // sequences waiting on another sequence
    std::uint64_t task_serial_ = 0;
    bool tasks_dirty_ = false;
};

}  // namespace host::detail
