#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/World.h"
#include "host/log.h"

namespace moxie::test {

// A fresh run with a tiny scene built from JSON or from code, stepped explicitly.
class Fixture {
public:
    explicit Fixture(std::uint64_t seed = 1);

    // Adds the scene text to the run and loads it now; fails the test on any load error.
    void load(std::string_view scene_json);
    // Same, but returns the errors instead of failing.
    std::vector<std::string> try_load(std::string_view scene_json);
    void add_template(std::string name, std::string_view json) {
        world.add_template_text(std::move(name), std::string(json));
    }

    host::Object* find(std::string_view path) const;
    template <typename T>
    T* get(std::string_view path) const {
        host::Object* o = find(path);
        return o ? o->get_component<T>() : nullptr;
    }

    void frames(int n = 1) { world.step_frames(n); }
    void seconds(double s) { world.advance(s); }

    bool logged(std::string_view line) const { return host::the_log().contains(line); }
    std::size_t log_count(std::string_view line) const { return host::the_log().count(line); }
    std::vector<std::string> log_lines() const;

    host::World world;
};

// Records calls in order, shared by the test components below.
std::vector<std::string>& journal();

}  // namespace moxie::test
