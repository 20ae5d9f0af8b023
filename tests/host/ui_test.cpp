/*
 * Exercises the host's UI components by loading small JSON scenes into a Fixture, driving the
 * components from code and reading their state back. Where callbacks matter, the scenes bind
 * events to ops of a probe component, which appends to the shared journal. take_journal returns
 * those lines and empties the journal, so a check covers just what happened since the last take.
 * Ops are found by their registered names, so the strings in the scenes and in the registration
 * must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fixture.h"
#include "host/World.h"
#include "host/ui.h"

namespace moxie::test::ui_tests {

// Journals the bound calls it receives.
class UiTestProbe : public host::Component {
    HOST_COMPONENT(UiTestProbe, host::Component)
public:
    void Note(std::string s) { journal().push_back(s); }
    void Value(float v) { journal().push_back("value " + host::str(v)); }
    // Bound without args beside Value, so one slider change reaches both: Value gets the number
    // and this gets the slider itself. A null is journaled as "no slider", which fails the
    // comparison instead of crashing.
    void FromSlider(host::Slider* s) {
        journal().push_back(s ? "slider " + host::str(s->value()) : "no slider");
    }
    // host::str spells a bool with a capital, so true is journaled as "flag True".
    void Flag(bool b) { journal().push_back("flag " + host::str(b)); }
    void Typed(std::string s) { journal().push_back("typed " + s); }
};

HOST_REGISTER(UiTestProbe) {
    r.op<&UiTestProbe::Note>("Note");
    r.op<&UiTestProbe::Value>("Value");
    r.op<&UiTestProbe::FromSlider>("FromSlider");
    r.op<&UiTestProbe::Flag>("Flag");
    r.op<&UiTestProbe::Typed>("Typed");
}

namespace {

using Lines = std::vector<std::string>;

// Copies before clearing, because journal() refers to the one shared vector. Calling this and
// ignoring the result simply empties the journal.
Lines take_journal() {
    Lines j = journal();
    journal().clear();
    return j;
}

// Matches a part of a line, for checks that care that a message names a field but not how it is
// worded.
bool logged_part(const Fixture& f, std::string_view part) {
    for (const auto& line : f.log_lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Builds one JSON binding that calls Note on /Probe with this text as its argument. The text is
// pasted in unescaped, so it must hold no quotes or backslashes.
std::string note(const char* what) {
    return std::string(R"({"target": "/Probe", "component": "UiTestProbe", "op": "Note", "args": [")") +
           what + "\"]}";
}

TEST(Image, FillAmountStaysWithinZeroToOne) {
    Fixture f;
    f.load(
        R"({"name": "S", "objects": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 1.5}]}]})");
    auto* img = f.get<host::Image>("/Bar");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->fill_amount(), 1.0f);
    EXPECT_TRUE(logged_part(f, "fillAmount")) << "the loader warns of the clamp";
    // The rows share one image, so NaN follows a row that left 1 and must still give 0. NaN
    // compares false with both bounds, so a clamp written without it in mind could let it through.
    const std::pair<float, float> cases[] = {
        {-0.25f, 0.0f}, {0.4f, 0.4f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : cases) {
        img->set_fill_amount(in);
        EXPECT_EQ(img->fill_amount(), out) << in;
    }
}

TEST(ScrollRect, NormalizedPositionStaysWithinZeroToOne) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "List", "components": [
        {"type": "ScrollRect", "normalizedPosition": [-1, 2]}]}]})");
    auto* s = f.get<host::ScrollRect>("/List");
    // Each axis is clamped by itself: x is raised from -1 to 0 and y lowered from 2 to 1. The
    // setters below then change one axis and leave the other alone.
    EXPECT_EQ(s->normalized_position(), (host::Vec2{0, 1}));
    s->set_vertical_normalized_position(0.25f);
    s->set_horizontal_normalized_position(7.0f);
    EXPECT_EQ(s->normalized_position(), (host::Vec2{1, 0.25f}));
}

// The two NOTE_ words stand bare, so this is valid JSON only once scene_with_bindings has replaced
// them. The button's label is read from the Text on its child, and Panel is there as a parent that
// can be hidden.
constexpr const char* button_scene = R"({"name": "S", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "children": [
        {"name": "Ok", "components": [{"type": "Button", "onClick": [NOTE_FIRST, NOTE_SECOND]}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "Okay"}]}]}]}]},
    {"name": "Probe", "components": [{"type": "UiTestProbe"}]}]})";

std::string scene_with_bindings() {
    std::string s = button_scene;
    // 10 and 11 are the lengths of the placeholders and must change with them. A placeholder that
    // is not found would make replace throw.
    s.replace(s.find("NOTE_FIRST"), 10, note("first"));
    s.replace(s.find("NOTE_SECOND"), 11, note("second"));
    return s;
}

TEST(Button, BindingsRunInOrderThenCodeListenersAndSurviveRemoveAll) {
    Fixture f;
    f.load(scene_with_bindings());
    auto* b = f.get<host::Button>("/Canvas/Panel/Ok");
    ASSERT_NE(b, nullptr);
    b->add_listener([] { journal().push_back("code"); });
    // This overload also takes an owning component. Its listener still runs in the order added,
    // after the plain one.
    b->add_listener(f.get<UiTestProbe>("/Probe"), [] { journal().push_back("owned"); });
    EXPECT_TRUE(b->press());
    EXPECT_EQ(take_journal(), (Lines{"first", "second", "code", "owned"}));
    // Drops both code listeners, owned or not, while the scene's bindings stay. The next press is
    // still accepted and counted.
    b->remove_all_listeners();
    EXPECT_TRUE(b->press());
    EXPECT_EQ(take_journal(), (Lines{"first", "second"}));
    EXPECT_EQ(b->press_count(), 2);
    EXPECT_EQ(b->label(), "Okay");
}

TEST(Button, APressIsRefusedUnlessTheButtonCanBeSeenAndUsed) {
    Fixture f;
    f.load(scene_with_bindings());
    auto* b = f.get<host::Button>("/Canvas/Panel/Ok");
    auto* canvas = f.get<host::Canvas>("/Canvas");
    host::Object* panel = f.find("/Canvas/Panel");
    b->add_listener([] { journal().push_back("code"); });
    // One obstacle to pressing: true puts it in place and false lifts it again. Each row must undo
    // itself fully, or the rows after it would fail for the wrong reason.
    struct Case {
        const char* what;
        std::function<void(bool)> make_unusable;
    };
    const Case cases[] = {
        {"not interactable", [&](bool on) { b->interactable = !on; }},
        {"own object hidden", [&](bool on) { b->object().set_shown(!on); }},
        {"parent hidden", [&](bool on) { panel->set_shown(!on); }},
        {"component switched off", [&](bool on) { b->set_enabled(!on); }},
        {"canvas not rendering", [&](bool on) { canvas->rendering = !on; }},
        {"canvas switched off", [&](bool on) { canvas->set_enabled(!on); }},
    };
    for (const Case& c : cases) {
        c.make_unusable(true);
        EXPECT_FALSE(b->can_press()) << c.what;
        EXPECT_FALSE(b->press()) << c.what;
        EXPECT_TRUE(take_journal().empty()) << c.what;
        c.make_unusable(false);
        // The press succeeds as soon as the obstacle is lifted, which shows that it alone caused
        // the refusal.
        EXPECT_TRUE(b->press()) << c.what;
        EXPECT_EQ(take_journal(), (Lines{"first", "second", "code"})) << c.what;
    }
    // Six rows with one accepted press each; the refused presses are not counted.
    EXPECT_EQ(b->press_count(), 6);
}

TEST(Button, UiVisibleFollowsCanvasesOnTheObjectAndAbove) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Outer", "components": [{"type": "Canvas"}], "children": [
          {"name": "Inner", "components": [{"type": "Canvas", "rendering": false}], "children": [
            {"name": "Deep"}]},
          {"name": "Side"}]}]})");
    EXPECT_TRUE(host::ui_visible(*f.find("/Outer/Side")));
    // Inner's own canvas is not rendering, which hides Inner and also Deep below it, although
    // Outer renders. Side has only Outer above it and stays visible.
    EXPECT_FALSE(host::ui_visible(*f.find("/Outer/Inner")));
    EXPECT_FALSE(host::ui_visible(*f.find("/Outer/Inner/Deep")));
    f.get<host::Canvas>("/Outer/Inner")->rendering = true;
    EXPECT_TRUE(host::ui_visible(*f.find("/Outer/Inner/Deep")));
}

TEST(Slider, ValuesAreClampedAndEveryChangeRaisesTheNewValue) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Vol", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 20,
          "onValueChanged": [{"target": "/Probe", "component": "UiTestProbe", "op": "Value"},
                             {"target": "/Probe", "component": "UiTestProbe", "op": "FromSlider"}]}]},
        {"name": "Probe", "components": [{"type": "UiTestProbe"}]}]})");
    auto* s = f.get<host::Slider>("/Vol");
    EXPECT_EQ(s->value(), 10.0f);  // the scene's value, read through the range
    s->set_value(12.0f);           // clamps to what it already holds: no change
    EXPECT_TRUE(take_journal().empty());
    // -3 clamps to 0, and the listeners get the clamped value, not the one passed in.
    s->set_value(-3.0f);
    EXPECT_EQ(take_journal(), (Lines{"value 0", "slider 0"}));
    EXPECT_TRUE(s->drag(2.5f));
    EXPECT_EQ(take_journal(), (Lines{"value 2.5", "slider 2.5"}));
    // Whole numbers are rounded, not cut: 6.6 becomes 7, and 7 is also what the listeners hear.
    s->whole_numbers = true;
    s->set_value(6.6f);
    EXPECT_EQ(s->value(), 7.0f);
    EXPECT_EQ(take_journal(), (Lines{"value 7", "slider 7"}));
    // A drag is refused when the slider is not interactable or is hidden. The two are tried one at
    // a time, so interactable is restored before hiding.
    s->interactable = false;
    EXPECT_FALSE(s->drag(1.0f));
    s->interactable = true;
    s->object().set_shown(false);
    EXPECT_FALSE(s->drag(1.0f));
    EXPECT_TRUE(take_journal().empty());
    EXPECT_EQ(s->value(), 7.0f);
    // Code may still set a hidden slider, and the change is raised.
    s->set_value(3.0f);
    EXPECT_EQ(take_journal(), (Lines{"value 3", "slider 3"}));
}

TEST(Toggle, PressFlipsAndOnlyChangesAreRaised) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Music", "components": [{"type": "Toggle", "isOn": false,
          "onValueChanged": [{"target": "/Probe", "component": "UiTestProbe", "op": "Flag"}]}]},
        {"name": "Probe", "components": [{"type": "UiTestProbe"}]}]})");
    auto* t = f.get<host::Toggle>("/Music");
    EXPECT_FALSE(t->is_on());
    // The toggle is already off, so setting it off again raises nothing.
    t->set_is_on(false);
    EXPECT_TRUE(take_journal().empty());
    EXPECT_TRUE(t->press());
    EXPECT_TRUE(t->is_on());
    t->interactable = false;
    EXPECT_FALSE(t->press());
    EXPECT_TRUE(t->is_on());
    // A single line for both presses: the accepted one raised True and the refused one raised
    // nothing.
    EXPECT_EQ(take_journal(), (Lines{"flag True"}));
}

TEST(InputField, TheLimitCountsCodePointsAndTypingEndsTheEdit) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Name", "components": [{"type": "InputField", "characterLimit": 3, "text": "Zoë Smith",
          "onValueChanged": [{"target": "/Probe", "component": "UiTestProbe", "op": "Note"}],
          "onEndEdit": [{"target": "/Probe", "component": "UiTestProbe", "op": "Typed"}]}]},
        {"name": "Probe", "components": [{"type": "UiTestProbe"}]}]})");
    auto* in = f.get<host::InputField>("/Name");
    // The limit applies to text from the scene too. In UTF-8 the ë takes two bytes, so a cut after
    // three bytes would split it.
    EXPECT_EQ(in->text(), "Zoë");
    EXPECT_TRUE(in->type("日本語テキスト"));
    EXPECT_EQ(in->text(), "日本語");
    // The change is raised before the end of the edit, and both carry the text already cut to
    // three characters.
    EXPECT_EQ(take_journal(), (Lines{"日本語", "typed 日本語"}));
    // Zero means no limit, so all 11 code points are kept, although they take 13 bytes.
    in->character_limit = 0;
    in->set_text("héllo wörld");
    EXPECT_EQ(in->text(), "héllo wörld");
    EXPECT_EQ(host::utf8_length(in->text()), 11u);
    // Discards whatever set_text journaled, so the last check sees only the refused typing.
    take_journal();
    in->interactable = false;
    EXPECT_FALSE(in->type("nope"));
    EXPECT_EQ(in->text(), "héllo wörld");
    EXPECT_TRUE(take_journal().empty());
}

TEST(ScreenRect, CornersFollowThePivotAndTheRectanglesAbove) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Map", "components": [{"type": "ScreenRect", "size": [200, 200], "anchoredPosition": [100, 50]}],
         "children": [{"name": "Mid", "children": [
           {"name": "Dot", "components": [{"type": "ScreenRect", "size": [20, 10], "pivot": [0, 1],
                                           "anchoredPosition": [5, 5]}]}]}]}]})");
    auto* dot = f.get<host::ScreenRect>("/Map/Mid/Dot");
    // Map's position (100, 50) plus the dot's (5, 5) puts the dot's pivot at (105, 55). A pivot of
    // (0, 1) is the top left corner, so the rectangle runs 20 right to x = 125 and 10 down to y =
    // 45. Mid has no rectangle and adds nothing. Corners go from bottom left to top left, top
    // right and bottom right.
    const auto c = dot->corners();
    EXPECT_EQ(c[0], (host::Vec2{105, 45}));
    EXPECT_EQ(c[1], (host::Vec2{105, 55}));
    EXPECT_EQ(c[2], (host::Vec2{125, 55}));
    EXPECT_EQ(c[3], (host::Vec2{125, 45}));
    EXPECT_TRUE(dot->contains({110, 50}));
    EXPECT_FALSE(dot->contains({104, 50}));
    // (115 - 105) / 20 and (50 - 45) / 10 both give 0.5, measured from the bottom left corner.
    EXPECT_EQ(dot->normalized_point({115, 50}), (host::Vec2{0.5f, 0.5f}));
}

TEST(LineDrawer, PointsOutsideTheListAreRefused) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Path", "components": [
        {"type": "LineDrawer", "points": [[0, 0, 0], [1, 2, 3]]}]}]})");
    auto* l = f.get<host::LineDrawer>("/Path");
    EXPECT_EQ(l->point(1), (host::Vec3{1, 2, 3}));
    // Two points give the indices 0 and 1. Setting a point does not grow the list, so index 2 is
    // refused until set_point_count makes room for it.
    EXPECT_FALSE(l->set_point(2, {9, 9, 9}));
    EXPECT_TRUE(f.logged("[host] /Path: LineDrawer has no point 2 (it has 2)"));
    l->set_point_count(3);
    EXPECT_TRUE(l->set_point(2, {9, 9, 9}));
    EXPECT_EQ(l->point(2), (host::Vec3{9, 9, 9}));
}

}  // namespace
}  // namespace moxie::test::ui_tests
