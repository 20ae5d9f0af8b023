/*
 * Records analytics events in memory. log_event() checks the name, then files the event under
 * held_ until initialize() has run and under sent_ afterwards.
 */
#include "packages/analytics/Analytics.h"

#include "host/log.h"

namespace pkg::analytics {

Analytics& Analytics::of(host::World& world) {
    if (Analytics* a = world.service<Analytics>()) return *a;
    return world.add_service<Analytics>(world);
}

Analytics& Analytics::current() {
    return of(host::World::current());
}

bool Analytics::valid_name(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    // Plain ASCII ranges keep the test independent of locale: "level_1" passes, "1level" and
    // "_level" do not.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void Analytics::initialize() {
    // Repeat calls are counted but change nothing else.
    ++initializations_;
    if (initialized_) return;
    initialized_ = true;
    // Held events go over in logging order, ahead of later ones, and keep the frame they were
    // logged in.
    for (Event& e : held_) sent_.push_back(std::move(e));
    held_.clear();
}

void Analytics::log_event(std::string_view name) {
    if (!valid_name(name)) {
        host::log_warning(host::cat("[analytics] event name \"", name,
                                    "\" refused: a letter, then letters, digits or underscores, at most 40"));
        return;
    }
    Event e{std::string(name), world_->frame()};
    (initialized_ ? sent_ : held_).push_back(std::move(e));
}

}  // namespace pkg::analytics
