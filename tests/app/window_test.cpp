// `moxie window`: driven in this process off screen (SDL's dummy video driver, a software renderer into
// memory), with a pointer of the test's own clicking the drawn widgets; and once on a real X display
// (Xvfb) as a person starts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "moxie_process.h"

#ifdef MOXIE_HAVE_WINDOW
#include "app/session.h"
#include "app/window/png.h"
#include "app/window/window.h"
#include "host/Object.h"
#include "host/World.h"
#endif

namespace {

using moxie::test::repo_path;
using moxie::test::run_moxie;
using moxie::test::TempDir;

#ifndef MOXIE_HAVE_WINDOW

TEST(Window, Skipped) {
    GTEST_SKIP()
        << "this build has no window: install libsdl2-dev libimgui-dev libpng-dev and configure again";
}

#else

using moxie::app::Rgba;
using moxie::app::Window;
using moxie::app::WindowOptions;

// A profile of its own for each window, past the menu's first-launch tutorial (which hides Play and Back
// on a first visit), as the menu's scenarios start.
std::unique_ptr<Window> open_window(const std::string& scene, std::uint64_t seed = 1) {
    static TempDir profiles;
    static int opened = 0;
    WindowOptions o;
    o.data_dir = MOXIE_DATA_DIR;
    o.scene = scene;
    o.seed = seed;
    o.profile = profiles.file("profile" + std::to_string(++opened) + ".db");
    const auto set = run_moxie({"profile", "set", "--profile", o.profile, "int", "MMTutorial", "1"});
    EXPECT_EQ(set.code, 0) << set.err;
    std::ostringstream out, err;
    int code = 0;
    auto w = Window::open(o, true, out, err, code);
    EXPECT_TRUE(w) << "exit " << code << ": " << err.str();
    return w;
}

void passes(Window& w, int n = 3) {
    for (int i = 0; i < n; ++i) w.pass();
}

// A click as a person makes one: the pointer comes over the widget, goes down, comes up.
void click(Window& w, float x, float y) {
    w.pointer(x, y, false);
    w.pass();
    w.pointer(x, y, true);
    w.pass();
    w.pointer(x, y, false);
    w.pass();
    w.pointer(1, 1, false);  // out of the way, so no tooltip is drawn
}

struct Px {
    int r, g, b;
};

Px pixel(const Window& w, const std::vector<std::uint8_t>& p, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(w.width()) + static_cast<std::size_t>(x)) * 4;
    return {p[i], p[i + 1], p[i + 2]};
}

bool near(Px a, Px b, int tol = 24) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Some pixel within `radius` of (x, y) has the colour.
bool drawn_near(const Window& w, const std::vector<std::uint8_t>& p, float x, float y, Px colour,
                int radius = 4) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
            if (px < 0 || py < 0 || px >= w.width() || py >= w.height()) continue;
            if (near(pixel(w, p, px, py), colour)) return true;
        }
    return false;
}

TEST(Window, ClickingPlayOnTheMenuOpensTheLoadoutAndDrawsTheKeptPicture) {
    auto w = open_window("MM");
    ASSERT_TRUE(w);
    w->set_real_time(false);
    passes(*w);
    const auto play = w->widget("/Canvas/Home/BtnPlay");
    ASSERT_TRUE(play) << "the Play button is not drawn";
    host::World& world = w->session().world();
    ASSERT_FALSE(world.find_path("/Canvas/Loadout")->shown());

    click(*w, play->cx(), play->cy());
    EXPECT_TRUE(world.find_path("/Canvas/Loadout")->shown()) << "the click did not reach the game";
    EXPECT_NE(w->scenario().find("\npress /Canvas/Home/BtnPlay\n"), std::string::npos) << w->scenario();
    // A click beside every widget presses nothing.
    auto presses = [&] {
        const std::string t = w->scenario();
        std::size_t n = 0;
        for (std::size_t at = t.find("\npress "); at != std::string::npos; at = t.find("\npress ", at + 1))
            ++n;
        return n;
    };
    const std::size_t pressed = presses();
    click(*w, 5, 300);
    EXPECT_EQ(presses(), pressed) << w->scenario();

    w->game_frames(30);
    passes(*w);
    const std::string kept = repo_path("tests/app/golden/window_mm_loadout.png");
    if (std::getenv("MOXIE_UPDATE_GOLDEN")) {
        std::string error;
        ASSERT_TRUE(w->save_png(kept, error)) << error;
    }
    Rgba golden;
    std::string error;
    ASSERT_TRUE(moxie::app::read_png(kept, golden, error)) << error << " (MOXIE_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(golden.width, w->width());
    ASSERT_EQ(golden.height, w->height());
    // Another build of the renderer may round an edge differently: a few pixels may differ a little.
    const std::vector<std::uint8_t> now = w->pixels();
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 3 < now.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(now[i + c] - golden.bytes[i + c]));
        if (most > 40) ++differ;
    }
    const std::size_t allowed = now.size() / 4 / 200;  // half a percent
    if (differ > allowed) {
        const std::string seen =
            std::filesystem::temp_directory_path().string() + "/window_mm_loadout.seen.png";
        w->save_png(seen, error);
        FAIL() << differ << " pixels differ from " << kept << " (at most " << allowed
               << "); the picture drawn is " << seen;
    }
}

TEST(Window, AnArenaMidMatchDrawsThePlayerAndTheEnemiesWhereTheSceneHasThem) {
    auto w = open_window("MM", 11);
    ASSERT_TRUE(w);
    w->set_real_time(false);
    for (const char* step :
         {"wait 0.2s", "press \"Play\"", "press \"Play\"", "press /Canvas/Levels/Pages/Screen_1/1",
          "press \"Play\"", "expect scene Arena_1 within 0.5s", "wait 4s"})
        ASSERT_TRUE(w->step(step)) << step;
    passes(*w);
    const std::vector<std::uint8_t> p = w->pixels();
    host::World& world = w->session().world();

    const host::Object* player = world.find_with_tag("Player");
    ASSERT_TRUE(player);
    const host::Vec3 at = player->transform().position();
    const auto pp = w->map_point(at.x, at.z);
    ASSERT_TRUE(pp) << "the player is off the map";
    // The camera follows the player: it is in the middle of the map.
    EXPECT_TRUE(drawn_near(*w, p, pp->first, pp->second, {90, 230, 110}, 6))
        << "no player at " << pp->first << ", " << pp->second;

    std::vector<host::Object*> enemies;
    world.find_all_with_tag("Enemy", enemies);
    int seen = 0;
    for (const host::Object* e : enemies) {
        if (e->parent() && e->parent()->tag() == "Enemy") continue;  // a part of one (its head)
        const host::Vec3 ep = e->transform().position();
        const auto ep_px = w->map_point(ep.x, ep.z);
        if (!ep_px) continue;
        ++seen;
        EXPECT_TRUE(drawn_near(*w, p, ep_px->first, ep_px->second, {235, 70, 60}))
            << e->path() << " is not drawn";
    }
    EXPECT_GE(seen, 2) << "the enemies of level 1 are not on the map";
    // And nothing red where nothing is: halfway between the player and the map's left edge.
    const auto empty = w->map_point(at.x - 12, at.z - 6);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(drawn_near(*w, p, empty->first, empty->second, {235, 70, 60}));

    // The wheel zooms in on the map: the enemies move away from the player on the picture.
    const auto before = w->map_point(at.x + 10, at.z);
    w->pointer(pp->first, pp->second, false);
    w->wheel(3);
    w->pass();
    const auto after = w->map_point(at.x + 10, at.z);
    ASSERT_TRUE(before && after);
    EXPECT_GT(after->first - pp->first, (before->first - pp->first) * 1.4f);
}

TEST(Window, ASessionSavedAsAScenarioReplaysToTheSameState) {
    TempDir dir;
    auto w = open_window("MM", 5);
    ASSERT_TRUE(w);
    w->set_real_time(false);
    passes(*w);
    const auto play = w->widget("/Canvas/Home/BtnPlay");
    ASSERT_TRUE(play);
    click(*w, play->cx(), play->cy());
    w->game_frames(70);  // idle time, written as frames
    EXPECT_TRUE(w->step("wait 0.5s"));
    EXPECT_FALSE(w->step("press /Canvas/Nope"));  // refused: not written
    EXPECT_TRUE(w->step("look"));                 // output: not written
    w->game_frames(3);
    const std::string text = w->scenario();
    EXPECT_NE(text.find("\nframes 70\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Nope"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nlook\n"), std::string::npos) << text;
    dir.write("session.txt", text);
    const auto r = run_moxie({"replay", dir.file("session.txt")});
    EXPECT_EQ(r.code, 0) << r.out << r.err << text;
    EXPECT_NE(r.out.find("replay matched"), std::string::npos) << r.out;
}

// The inspector's tabs: a click shows the log or the profile, whose values are drawn to be edited.
TEST(Window, TheInspectorsTabsShowTheLogAndTheProfile) {
    auto w = open_window("MM");
    ASSERT_TRUE(w);
    w->set_real_time(false);
    ASSERT_TRUE(w->step("pref set int haveCoins 1234"));
    passes(*w);
    EXPECT_FALSE(w->widget("pref#haveCoins")) << "the profile is drawn before its tab is picked";
    // A click in another part of the window first: the tab takes the first click all the same.
    const auto speed = w->widget("toolbar/1x");
    ASSERT_TRUE(speed);
    click(*w, speed->cx(), speed->cy());
    const auto tab = w->widget("Inspector/Profile");
    ASSERT_TRUE(tab);
    click(*w, tab->cx(), tab->cy());
    passes(*w);
    EXPECT_TRUE(w->widget("pref#haveCoins")) << "the Profile tab did not open";
    const auto objects = w->widget("Inspector/Objects");
    ASSERT_TRUE(objects);
    click(*w, objects->cx(), objects->cy());
    passes(*w);
    EXPECT_FALSE(w->widget("pref#haveCoins")) << "the Objects tab did not come back";
}

// Paused, the game's time stands still however long the window runs; "1 frame" runs exactly one.
TEST(Window, PausedTimeStandsStillAndOneFrameRunsOne) {
    auto w = open_window("MM");
    ASSERT_TRUE(w);
    passes(*w);
    const auto pause = w->widget("toolbar/pause");
    ASSERT_TRUE(pause);
    click(*w, pause->cx(), pause->cy());
    const host::World& world = w->session().world();
    const auto frame = world.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    passes(*w, 5);
    EXPECT_EQ(world.frame(), frame) << "time ran while paused";
    const auto one = w->widget("toolbar/1 frame");
    ASSERT_TRUE(one);
    click(*w, one->cx(), one->cy());
    passes(*w);
    EXPECT_EQ(world.frame(), frame + 1);
    click(*w, one->cx(), one->cy());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    passes(*w);
    EXPECT_EQ(world.frame(), frame + 2) << "one frame ran more than one, or paused time ran";
    // The idle frames go into the session as they ran.
    EXPECT_NE(w->scenario().find("\nframes "), std::string::npos) << w->scenario();
}

// Keys play as in `play --live`, with the releases a window reports: each becomes the step it stands for.
TEST(Window, KeysBecomeTheStepsOfTheScenesControls) {
    struct Case {
        std::vector<std::string> setup;
        std::vector<std::pair<std::string, bool> > keys;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        // The arena: space holds the fire key, the arrows set the joystick, `e` aims, 1 presses "Fire".
        {{"wait 0.2s", "press \"Play\"", "press \"Play\"", "press /Canvas/Levels/Pages/Screen_1/1",
          "press \"Play\"", "expect scene Arena_1 within 0.5s", "wait 4s"},
         {{"Space", true},
          {"Space", true},
          {"Space", false},
          {"Up", true},
          {"Left", true},
          {"Up", false},
          {"Left", false},
          {"E", true},
          {"1", true}},
         {"key down Q", "key up Q", "axis Joystick 0 1", "axis Joystick -1 1", "axis Joystick -1 0",
          "axis Joystick 0 0", "aim nearest", "press /Canvas/PlayerUI/BtnFire"}},
        // Red light, green light: space holds the Run control down.
        {{"load RedLightGreenLight", "press \"HOLD TO START\""},
         {{"Space", true}, {"Space", false}},
         {"pointer down /Canvas/Gameplay/Run", "pointer up /Canvas/Gameplay/Run"}},
    };
    for (const Case& c : cases) {
        auto w = open_window("MM", 11);
        ASSERT_TRUE(w);
        w->set_real_time(false);
        for (const std::string& step : c.setup) ASSERT_TRUE(w->step(step)) << step;
        passes(*w);
        for (const auto& [name, down] : c.keys) ASSERT_TRUE(w->key(name, down)) << name;
        // The steps in the order the keys made them, and nothing else after the setup.
        std::istringstream lines(w->scenario());
        std::vector<std::string> after;
        bool setup_done = false;
        for (std::string l; std::getline(lines, l);) {
            if (l.rfind("hash ", 0) == 0 || l.rfind("frames ", 0) == 0) continue;
            if (setup_done) after.push_back(l);
            if (l == c.setup.back()) setup_done = true;
        }
        EXPECT_EQ(after, c.written) << w->scenario();
    }
    auto w = open_window("MM");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->key("NoSuchKey", true));
}

TEST(WindowCommand, SnapshotsWithStepsAndRefusesWhatItCannotDo) {
    TempDir dir;
    dir.write("steps.txt", "pref set int MMTutorial 1\nload MM\nwait 0.2s\npress \"Play\"\n");
    const auto ok = run_moxie({"window", "--snapshot", dir.file("menu.png"), "--scene", "MM", "--steps",
                               dir.file("steps.txt"), "--frames", "5"});
    ASSERT_EQ(ok.code, 0) << ok.err;
    Rgba pic;
    std::string error;
    ASSERT_TRUE(moxie::app::read_png(dir.file("menu.png"), pic, error)) << error;
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 800);

    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {{"window", "--scene", "MM", "--frames", "3"}, 64, "--steps and --frames go with --snapshot"},
        {{"window", "--snapshot", dir.file("x.png"), "--scene", "Nope"}, 3, "not in the build list"},
        {{"window", "--snapshot", dir.file("x.png"), "--scene", "MM", "--steps", dir.file("none.txt")},
         3,
         "none.txt"},
        {{"window", "--snapshot", dir.path + "/no/such/folder/x.png", "--scene", "MM"}, 70, "cannot write"},
    };
    for (const Case& c : cases) {
        const auto r = run_moxie(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // A failing expectation among the steps: the picture of where it stopped, and exit 1.
    dir.write("fails.txt", "expect scene Arena_1\n");
    const auto failed = run_moxie(
        {"window", "--snapshot", dir.file("failed.png"), "--scene", "MM", "--steps", dir.file("fails.txt")});
    EXPECT_EQ(failed.code, 1) << failed.err;
    EXPECT_NE(failed.err.find("fails.txt:1: failed: expect scene Arena_1"), std::string::npos) << failed.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("failed.png")));
}

// With no display at all it says so and ends, rather than open a window no one could see.
TEST(WindowCommand, WithoutADisplayItSaysWhatToDoInstead) {
    TempDir dir;
    const std::string script =
        "cd " + dir.path + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -s KILL 60 '" +
        std::string(MOXIE_BINARY) + "' window --scene MM --seed 4 --profile " + dir.file("profile.db") +
        " >out 2>err; echo $? > rc";
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(dir.read("rc"), "70\n") << dir.read("err");
    EXPECT_NE(dir.read("err").find("--snapshot FILE.png"), std::string::npos) << dir.read("err");
}

// The real thing on an X display: it opens, draws, and ends on SIGTERM with the profile written.
TEST(WindowCommand, OpensOnAnXDisplayAndEndsCleanly) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no Xvfb (tools/setup installs xvfb)";
    TempDir dir;
    // The X libraries SDL loads (D-Bus, the GL driver) keep a few blocks to the end: the sanitizer build
    // does not count leaks in this one process; the tests above check the window's own code for them.
    const std::string script =
        "cd " + dir.path +
        " && (Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>display 2>xvfb.log & echo $! > "
        "xvfb.pid)"
        " && for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done"
        " && DISPLAY=:$(cat display) SDL_VIDEODRIVER=x11 ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
        "timeout --preserve-status -s TERM 3 '" +
        std::string(MOXIE_BINARY) + "' window --scene MM --seed 4 --profile " + dir.file("profile.db") +
        " >out 2>err; echo $? > rc; kill $(cat xvfb.pid)";
    ASSERT_EQ(std::system(script.c_str()), 0);
    if (dir.read("display").empty()) GTEST_SKIP() << "Xvfb did not start: " << dir.read("xvfb.log");
    EXPECT_EQ(dir.read("rc"), "0\n") << dir.read("err");
    EXPECT_NE(dir.read("out").find("seed 4 (moxie window --seed 4 plays this game again)"), std::string::npos)
        << dir.read("out") << dir.read("err");
    EXPECT_TRUE(std::filesystem::exists(dir.file("profile.db")));
}

#endif

}  // namespace
