/*
 * Gives tests a world with private preferences, and leaves the choice of data and scene to the
 * test. A test that wants the game's own data calls use_bundled_data before load_scene, then reads
 * objects, text and played sounds back through the helpers.
 */
#pragma once

#include <memory>
#include <string>

#include "fixture.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/ui.h"

namespace moxie::test {

// A fresh run with its own empty in-memory profile; optionally the bundled game data.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        std::string error;
        store = host::Prefs::open(":memory:", error);
        host::set_current_prefs(store.get());
    }
    ~GameFixture() override { host::set_current_prefs(nullptr); }

    void use_bundled_data() {
        fx.world.set_data_root(MOXIE_DATA_DIR);
        std::vector<std::string> errors;
        // A failed ASSERT only leaves this helper, not the calling test, which continues unless it
        // checks HasFatalFailure. Only the first load error is printed.
        ASSERT_TRUE(fx.world.load_data(&errors)) << (errors.empty() ? "" : errors.front());
    }
    void load_scene(const std::string& name) {
        std::vector<std::string> errors;
        ASSERT_TRUE(fx.world.load_scene_now(name, &errors)) << (errors.empty() ? name : errors.front());
    }

    host::Prefs& prefs() { return *store; }
    template <typename T>
    T* get(std::string_view path) const {
        return fx.get<T>(path);
    }
    host::Object* find(std::string_view path) const { return fx.find(path); }
    bool shown(std::string_view path) const {
        host::Object* o = fx.find(path);
        return o && o->shown();
    }
    std::string text(std::string_view path) const {
        auto* t = fx.get<host::Text>(path);
        return t ? t->text : "<no text at " + std::string(path) + ">";
    }
    bool played(std::string_view clip, std::string_view source = {}) const {
        return host::audio().played(clip, source);
    }

    // Kept ahead of fx so that the world is destroyed first.
    std::unique_ptr<host::Prefs> store;
    Fixture fx;
};

}  // namespace moxie::test
