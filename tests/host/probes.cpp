/*
 * Journals the enable hook before acting on other objects, and registers the probe's fields and
 * ops by name.
 */
#include "probes.h"

#include "host/World.h"

namespace moxie::test {

void Probe::on_enable() {
    note("enable");
    // An empty or unknown path is skipped. Hiding comes first, so an object named by both paths
    // ends up shown.
    if (!hide_on_enable.empty())
        if (host::Object* o = world().find(hide_on_enable)) o->set_shown(false);
    if (!show_on_enable.empty())
        if (host::Object* o = world().find(show_on_enable)) o->set_shown(true);
}

HOST_REGISTER(Probe) {
    r.field<&Probe::hide_on_enable>("hideOnEnable");
    r.field<&Probe::show_on_enable>("showOnEnable");
    r.field<&Probe::frames>("frames");
    r.field<&Probe::counter>("counter").range(0, 100);
    r.field<&Probe::other>("other");
    r.op<&Probe::Bump>("Bump");
    r.op<&Probe::Add>("Add");
    r.op<&Probe::Named>("Named");
}

}  // namespace moxie::test
