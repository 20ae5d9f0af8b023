/*
 * Covers the city's spoken and timed pieces: the typing helper, the suspect line-up, the boss's
 * last words, the mission clock and the slow-motion camera change. The two dialogue components run
 * in the full city scene because they write to the director's conversation screen. The others use
 * bare scenes with just the objects they touch. Most waits are counted in 10 ms frames, so the
 * expected texts follow from the elapsed time.
 */
#include <gtest/gtest.h>

#include "CityFixture.h"
#include "game/city/CameraAngleChanger.h"
#include "game/city/TellAboutEnemies.h"
#include "game/city/Timer.h"
#include "game/city/Typing.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/vehicle/ChaseCamera.h"

namespace moxie::test {
namespace {

// The typing helper on a bare field, at 10 ms frames.
constexpr const char* kTypingScene = R"({"name": "Typing", "objects": [
  {"name": "Field", "components": [{"type": "Text", "text": "old"}]},
  {"name": "Owner", "components": [{"type": "Text"}]}]})";

// The text field and the component that runs the typing are separate objects here, so the helper
// is tested without relying on them being the same.
class CityTyping : public ::testing::Test {
protected:
    void SetUp() override {
        f.world.set_frame_delta_us(10000);
        f.load(kTypingScene);
        field = host::Ref<host::Text>(f.get<host::Text>("/Field"));
        owner = f.get<host::Text>("/Owner");
    }
    // Starts the typing and returns at once; letters appear only as frames run. The text so far is
    // also written to typed, a member so that its address stays valid after this call returns.
    void type(std::string line) {
        owner->start_sequence(
            game::type_line(field, std::move(line), host::Ref<host::Component>(owner), &typed));
    }
    Fixture f;
    host::Ref<host::Text> field;
    host::Text* owner = nullptr;
    std::string typed;
};

TEST_F(CityTyping, OneCodePointEveryFiftyMillisecondsAndNoWaitAfterTheLast) {
    // The exclamation mark ends the hex escape. A digit or a letter from a to f in its place would
    // be read as part of the escape.
    type("h\xC3\xA9!");  // three code points, four bytes
    EXPECT_EQ(field->text, "");
    // Five frames are 50 ms, one code point. After ten frames the two-byte letter has to appear
    // whole, never as its first byte alone.
    f.frames(5);
    EXPECT_EQ(field->text, "h");
    f.frames(5);
    EXPECT_EQ(field->text, "h\xC3\xA9");
    EXPECT_EQ(typed, "h\xC3\xA9");
    f.frames(5);
    EXPECT_EQ(field->text, "h\xC3\xA9!");
    EXPECT_EQ(game::code_points("h\xC3\xA9!"), 3u);
}

TEST_F(CityTyping, ANewTypingIntoTheFieldStopsTheOldOne) {
    type("first line");
    // Ten frames are 100 ms, which is two code points: "fi".
    f.frames(10);
    EXPECT_EQ(field->text, "fi");
    type("XY");
    f.frames(10);
    EXPECT_EQ(field->text, "XY");
    // A full second is enough for the old line to show itself: its eight remaining letters would
    // need only 0.4 s.
    f.frames(100);
    EXPECT_EQ(field->text, "XY");
}

class CityTalk : public CityTest {
protected:
    void SetUp() override {
        load_city();
        // One frame lets the director start before a dialogue component is added to it.
        fx.frames(1);
    }
};

TEST_F(CityTalk, LineUpPresentsFiveSuspectsThenOnlyPlaysClips) {
    auto* lineup = find("/Director")->add_component<game::TellAboutEnemies>();
    // Six empty clip slots, one for each IdentifyIt call below, so the sixth call still finds its
    // index in the list.
    lineup->audioClip.assign(6, nullptr);
    const char* names[] = {"Mathew", "Jhonathun", "Jack", "Eddy", "Ethan"};
    // Portraits come from the director's sprites list, s0 to s4, in the same order as the names.
    for (int i = 0; i < 5; ++i) {
        lineup->IdentifyIt();
        EXPECT_EQ(text("/Conv/Culprits/Name"), names[i]);
        ASSERT_NE(get<host::Image>("/Conv/Culprits/Frame/Portrait")->picture, nullptr);
        EXPECT_EQ(get<host::Image>("/Conv/Culprits/Frame/Portrait")->picture->name, "s" + std::to_string(i));
    }
    EXPECT_EQ(text("/Conv/Text"), "This is Ethan owner of the Weapon Store");
    EXPECT_TRUE(shown("/Conv/Culprits"));
    // Past the fifth suspect the name stays as it was, but the counter still moves: six calls
    // leave next() at 7.
    lineup->IdentifyIt();
    EXPECT_EQ(text("/Conv/Culprits/Name"), "Ethan");
    EXPECT_EQ(lineup->next(), 7);
    lineup->DeactivateConversation();
    EXPECT_FALSE(shown("/Conv"));
}

TEST_F(CityTalk, BossLastWordsRepeatAndGiveThePortraitBack) {
    auto* last =
        find("/Director")->add_component<game::BossLastDialogue>();  // no clips: refused, said anyway
    // The second round shows that the first put everything back and that the component can be used
    // again.
    for (int round = 0; round < 2; ++round) {
        last->IdentifyIt();
        EXPECT_TRUE(shown("/Conv"));
        EXPECT_EQ(text("/Conv/Text"), "Now go and kill them all..");
        // Reads the frame's own flag. Its parent, Culprits, starts hidden, so shown() would be
        // false whatever the flag says.
        EXPECT_FALSE(find("/Conv/Culprits/Frame")->shown_self());
        fx.seconds(2.01);
        EXPECT_FALSE(shown("/Conv"));
        EXPECT_TRUE(find("/Conv/Culprits/Frame")->shown_self());
    }
    // One refusal in the log for each round.
    EXPECT_EQ(fx.log_count("parentFrame"), 2u);
}

// The mission clock with its panels on a bare scene.
constexpr const char* kClockScene = R"({"name": "Clock", "objects": [
  {"name": "Clock", "components": [{"type": "Text"}, {"type": "Timer", "timerText": "./",
    "dialogue": ["One minute!"], "betaEmGame": "/Up", "GangstergamePlay": "/Fight",
    "dialogueText": "/Warn/Text", "dialogueObject": "/Warn"}]},
  {"name": "Up", "shown": false}, {"name": "Fight"},
  {"name": "Warn", "shown": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})";

TEST(CityClock, WarnsOnceInTheLastMinuteAndEndsAtZero) {
    Fixture f;
    f.world.set_frame_delta_us(10000);
    f.load(kClockScene);
    auto* timer = f.get<game::Timer>("/Clock");
    f.frames(10);
    EXPECT_EQ(f.get<host::Text>("/Clock")->text, "");  // stopped until started
    // One 10 ms frame later 60.99 s are left, shown as 01:00 because the fraction is dropped. The
    // warning waits until less than a full minute remains.
    timer->StartTimer(61);
    f.frames(1);
    EXPECT_EQ(f.get<host::Text>("/Clock")->text, "01:00");
    EXPECT_FALSE(f.find("/Warn")->shown());
    f.seconds(1.0);
    EXPECT_EQ(f.get<host::Text>("/Clock")->text, "00:59");
    EXPECT_TRUE(f.find("/Warn")->shown());
    // At the typing helper's pace the eleven characters take 0.55 s, so the line is complete by
    // now.
    f.seconds(0.6);
    EXPECT_EQ(f.get<host::Text>("/Warn/Text")->text, "One minute!");
    f.seconds(3.0);
    EXPECT_FALSE(f.find("/Warn")->shown());
    // About 64.6 s have now passed since the start, more than the 61 s set. The text must stop at
    // 00:00 and not go below it.
    f.seconds(60);
    EXPECT_EQ(f.get<host::Text>("/Clock")->text, "00:00");
    EXPECT_TRUE(timer->stop);
    EXPECT_TRUE(f.find("/Up")->shown());
    EXPECT_FALSE(f.find("/Fight")->shown());
    EXPECT_FALSE(f.find("/Warn")->shown());  // the warning is not started again
}

// The camera's pivot starts at its local origin and the single target spot is at 1, 2, 3, so a
// moved pivot and a restored one are easy to tell apart.
constexpr const char* kSlowMotionScene = R"({"name": "Slow", "objects": [
  {"name": "Chase", "components": [{"type": "ChaseCamera", "target": "/Car", "pivot": "./Pivot"}],
   "children": [{"name": "Pivot"}]},
  {"name": "Car", "tag": "Player", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false},
    {"type": "CarController"}]},
  {"name": "Spots", "children": [{"name": "A", "position": [1, 2, 3]}]},
  {"name": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "CameraAngleChanger", "cameraPositionsToReach": ["/Spots/A"]}]}]})";

TEST(CitySlowMotion, SecondEnterIgnoredAndRemovalRestoresTime) {
    Fixture f;
    f.load(kSlowMotionScene);
    f.frames(1);
    auto* changer = f.get<game::CameraAngleChanger>("/Trigger");
    auto* car = f.get<host::BoxCollider>("/Car");
    // The handler is called directly, so the moment of entry does not depend on physics.
    changer->on_trigger_enter(*car);
    EXPECT_FLOAT_EQ(host::time::scale(), 0.2f);
    EXPECT_EQ(f.find("/Chase/Pivot")->transform().local_position(), (host::Vec3{1, 2, 3}));
    // If this second entry saved the moved pivot or the 0.2 scale as the state to return to, the
    // restore checks below would fail.
    changer->on_trigger_enter(*car);
    EXPECT_TRUE(changer->is_invoking("ResetCamera"));
    // At 0.2 the 2 s reset takes 10 real seconds.
    f.seconds(9.9);
    EXPECT_FLOAT_EQ(host::time::scale(), 0.2f);
    f.seconds(0.2);
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    EXPECT_EQ(f.find("/Chase/Pivot")->transform().local_position(), (host::Vec3{}));
    // Removed while its reset is pending, it gives the time scale back.
    changer->on_trigger_enter(*car);
    // Removes the whole trigger object, and the component with it. The following frame lets the
    // removal take effect before the scale is read.
    host::remove(&f.find("/Trigger")->get_component<game::CameraAngleChanger>()->object());
    f.frames(1);
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
}

}  // namespace
}  // namespace moxie::test
