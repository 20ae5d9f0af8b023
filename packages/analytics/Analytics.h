#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/World.h"

namespace pkg::analytics {

// The analytics service: named events, one per run (a World service). Events logged before the service is
// initialised are held and sent when it is. A name must start with a letter and hold only letters, digits
// and underscores, at most 40 of them; any other is refused with a warning.
class Analytics : public host::Service {
public:
    struct Event {
        std::string name;
        std::int64_t frame = 0;
    };

    explicit Analytics(host::World& world) : world_(&world) {}
    static Analytics& of(host::World& world);
    static Analytics& current();

    void initialize();
    bool initialized() const { return initialized_; }
    int initializations() const { return initializations_; }
    void log_event(std::string_view name);

    // Events sent, in order.
    const std::vector<Event>& events() const { return sent_; }
    std::size_t held() const { return held_.size(); }
    static bool valid_name(std::string_view name);

private:
    host::World* world_;
    std::vector<Event> held_;
    std::vector<Event> sent_;
    bool initialized_ = false;
    int initializations_ = 0;
};

}  // namespace pkg::analytics
