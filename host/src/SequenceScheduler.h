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
// min-heaps by due time, the others in a list checked every frame, so a frame costs nothing for a sequence
// that is not due) and is resumed at most once per frame.
class SequenceScheduler {
public:
    explicit SequenceScheduler(const World& w) : w_(w) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the body up to its first wait. The caller has checked that the owner may own a sequence.
    SequenceHandle start(Component& owner, Sequence s);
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
    void finish_task(SeqTask& t);
    void destroy_task(SeqTask& t);
    void compact_tasks();
    void park_task(SeqTask& t);
    void link_task(Component& owner, SeqTask& t);
    void unlink_task(SeqTask& t);

    const World& w_;  // its clocks
    std::vector<std::unique_ptr<SeqTask>> tasks_;
    using Parked = std::pair<std::int64_t, SeqTask*>;
    std::vector<Parked> scaled_heap_, real_heap_;
    std::vector<SeqTask*> polled_, polled_scratch_, due_now_;
    std::size_t dead_in_heaps_ = 0;
    std::size_t task_waits_ = 0;  // sequences waiting on another sequence
    std::uint64_t task_serial_ = 0;
    bool tasks_dirty_ = false;
};

}  // namespace host::detail
