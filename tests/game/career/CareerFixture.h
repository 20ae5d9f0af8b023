#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixture.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

namespace moxie::test {

// The bundled career menu on an in-memory profile that outlives restarts: `restart()` ends the run and
// starts a new one on the same profile, as quitting and opening the game again does.
class CareerFixture : public ::testing::Test {
protected:
    CareerFixture() {
        std::string error;
        store = host::Prefs::open(":memory:", error);
        host::set_current_prefs(store.get());
        fx = std::make_unique<Fixture>();
    }
    ~CareerFixture() override {
        fx.reset();
        host::set_current_prefs(nullptr);
    }

    // Loads a bundled scene and lets its first frames run.
    void open(const std::string& scene = "CareerMenu", int frames = 3) {
        fx->world.set_data_root(MOXIE_DATA_DIR);
        std::vector<std::string> errors;
        ASSERT_TRUE(fx->world.load_data(&errors)) << (errors.empty() ? "" : errors.front());
        ASSERT_TRUE(fx->world.load_scene_now(scene, &errors)) << (errors.empty() ? scene : errors.front());
        fx->frames(frames);
    }
    void restart(const std::string& scene = "CareerMenu") {
        fx.reset();
        fx = std::make_unique<Fixture>();
        open(scene);
    }

    template <typename T>
    T* get(std::string_view path) const {
        return fx->get<T>(path);
    }
    template <typename T>
    T* the() const {
        return host::find_object_of_type<T>();
    }
    bool shown(std::string_view path) const {
        host::Object* o = fx->find(path);
        return o && o->shown();
    }
    std::string text(std::string_view path) const {
        auto* t = fx->get<host::Text>(path);
        return t ? t->text : "<no text at " + std::string(path) + ">";
    }
    // Whether any log line since the run began holds the words.
    static bool logged_part(std::string_view words) {
        for (const auto& e : host::the_log().entries())
            if (e.text.find(words) != std::string::npos) return true;
        return false;
    }
    int pref(std::string_view key) const { return store->get_int(key); }

    std::unique_ptr<host::Prefs> store;
    std::unique_ptr<Fixture> fx;
};

}  // namespace moxie::test
