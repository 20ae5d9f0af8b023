#pragma once

#include <string>

#include "fixture.h"
#include "host/Component.h"
#include "host/Event.h"

namespace moxie::test {

// Journals every hook as "object:hook", and can be told to act from inside its hooks.
class Probe : public host::Component {
    HOST_COMPONENT(Probe, host::Component)
public:
    std::string hide_on_enable;  // path of an object to hide from on_enable
    std::string show_on_enable;
    bool frames = false;  // journal on_frame too
    int counter = 0;
    host::Ref<host::Object> other;

    void on_create() override { note("create"); }
    void on_enable() override;
    void on_first_frame() override { note("first"); }
    void on_frame() override {
        if (frames) note("frame");
    }
    void on_physics_step() override {
        if (frames) note("physics");
    }
    void on_disable() override { note("disable"); }
    void on_remove() override { note("remove"); }

    void Bump() {
        ++counter;
        note("Bump");
    }
    void Add(int n) { counter += n; }
    void Named(std::string s) { note("Named " + s); }
    void note(const std::string& what) const { journal().push_back(object().name() + ":" + what); }
};

}  // namespace moxie::test
