// A player's actions. Each goes through the host's input queue, as a touch would, and runs the frame
// that delivers it; an action the game would refuse (a hidden or switched-off widget) fails the step.
#include <memory>

#include "app/session.h"
#include "app/snapshot.h"
#include "app/steps.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/input.h"
#include "host/ui.h"

namespace moxie::app {

namespace {

// Why a player could not use the widget now.
std::string unusable(const host::Component& w, bool interactable) {
    // Explains a refusal the host has already made; it decides nothing itself. The first cause
    // that applies is reported, so the order matters: removal, then visibility, then the canvas,
    // then the widget's own switches.
    const host::Object& o = w.object();
    if (o.pending_removal() || w.removed()) return o.path() + " is being removed";
    if (!o.shown_self()) return o.path() + " is hidden";
    // Starts at the parent because the object itself was just tested, and names the nearest hidden
    // ancestor.
    for (const host::Object* p = o.parent(); p; p = p->parent())
        if (!p->shown_self()) return o.path() + " is hidden (its parent " + p->path() + " is hidden)";
    // Starts at the object itself, since the canvas may sit on the same object as the widget. The
    // path in brackets is the canvas's, not the widget's.
    for (const host::Object* p = &o; p; p = p->parent())
        if (const auto* c = p->get_component<host::Canvas>(); c && !c->renders())
            return o.path() + " is on a canvas that is not rendering (" + p->path() + ")";
    if (!w.enabled()) return o.path() + ": its " + w.class_info().name + " is switched off";
    // The caller passes this flag in because the function sees the widget only as a Component,
    // while Button, Toggle, Slider and InputField each carry their own.
    if (!interactable) return o.path() + " is not interactable";
    // Reached when the host refused but none of the causes above holds, so the message claims no
    // particular reason.
    return o.path() + " cannot be used now";
}

bool takes_pointer(const host::Object& o) {
    // The cast finds a handler whatever the concrete class of the component. Removed and disabled
    // components do not count. Visibility is not considered here; press tests it separately before
    // sending the pointer.
    for (const auto& c : o.components())
        if (!c->removed() && c->enabled() && dynamic_cast<const host::PointerHandler*>(c.get())) return true;
    return false;
}

// Why a player cannot reach the object now.
std::string hidden_why(const host::Object& o) {
    // Meant to be called after ui_visible has said no. It has no widget to examine, only the
    // object.
    if (o.pending_removal()) return o.path() + " is being removed";
    if (!o.shown_self()) return o.path() + " is hidden";
    for (const host::Object* p = o.parent(); p; p = p->parent())
        if (!p->shown_self()) return o.path() + " is hidden (its parent " + p->path() + " is hidden)";
    // Reached by elimination: the object is neither being removed nor hidden, itself or through a
    // parent, so the canvas is named without being tested.
    return o.path() + " is on a canvas that is not rendering";
}

// Turns a refusal into a failed check. want describes the kind of widget that was needed and
// appears as the expected side.
Check refused(const std::string& want, const host::Component& w, bool interactable) {
    return Check::fail(want, "refused: " + unusable(w, interactable));
}

const StepRegistrar press_step{
    {.name = "press",
     .usage = "PATH|\"Label\"",
     .summary =
         "press a button (or toggle) as a player's touch would; refused when hidden or not interactable",
     .group = "Input",
     .parse = [](Args& a) -> Action {
         a.count(1);
         const ObjectName o = a.object(0);
         return [o](Session& s) {
             host::Object& obj = o.resolve(s);
             // The order of the branches sets precedence: an object with a Button is pressed as a
             // button even if it also has a Toggle or takes the pointer.
             if (auto* b = obj.get_component<host::Button>()) {
                 // A refusal at this point ends the step without running a frame.
                 if (!host::input().press_button(*b))
                     return refused("a button that can be pressed", *b, b->interactable);
                 // The press is checked again when the frame delivers it: the game may have hidden
                 // the button in between. This runs right after the press, in the same input phase,
                 // before the end of the frame can remove the button (a press that loads a scene).
                 auto refusal = std::make_shared<std::string>();
                 // The count is captured before the frame runs, so it excludes this press. If it
                 // was 4 and is still 4 in the callback, the press had no effect; 5 means it
                 // arrived. The button is held through a Ref and not a raw pointer, because it may
                 // be gone by then.
                 s.world().post_input([ref = host::Ref<host::Button>(b), before = b->press_count(), refusal] {
                     if (host::Button* now = ref.get(); !now)
                         *refusal = "the button was removed before the press arrived";
                     else if (now->press_count() == before)
                         *refusal = "refused when delivered: " + unusable(*now, now->interactable);
                 });
                 // The callback runs during this frame, so the refusal can be read only after it.
                 s.frame();
                 if (!refusal->empty()) return Check::fail("the press delivered", *refusal);
                 return Check::pass();
             } else if (auto* t = obj.get_component<host::Toggle>()) {
                 if (!host::input().press_toggle(*t))
                     return refused("a toggle that can be pressed", *t, t->interactable);
             } else if (takes_pointer(obj)) {
                 // A finger on the control (or the thing in the world) and off again, one frame each.
                 if (!host::ui_visible(obj))
                     return Check::fail("a control that can be pressed", "refused: " + hidden_why(obj));
                 // The frame between down and up lets the game see the finger resting on the
                 // control; the shared frame at the end of the action delivers the release.
                 host::input().pointer_down(obj);
                 s.frame();
                 host::input().pointer_up(obj);
             } else {
                 // The wrong kind of object is thrown as a step error, whereas a widget that
                 // exists but refuses the player gives a failed check. The drag and type steps
                 // draw the same line.
                 throw StepError(obj.path() + " has no Button or Toggle and takes no pointer");
             }
             // Shared by the toggle and pointer branches. The button branch runs its own frame and
             // has returned by now.
             s.frame();
             return Check::pass();
         };
     }}};

const StepRegistrar drag_step{{.name = "drag",
                               .usage = "PATH VALUE",
                               .summary = "drag a slider to a value",
                               .group = "Input",
                               .parse = [](Args& a) -> Action {
                                   a.count(2);
                                   const ObjectName o = a.object(0);
                                   const auto v = static_cast<float>(a.number(1));
                                   return [o, v](Session& s) {
                                       host::Object& obj = o.resolve(s);
                                       auto* sl = obj.get_component<host::Slider>();
                                       if (!sl) throw StepError(obj.path() + " has no Slider");
                                       // The value is handed over as written; this step checks no
                                       // range against the slider.
                                       if (!host::input().drag_slider(*sl, v))
                                           return refused("a slider that can be dragged", *sl,
                                                          sl->interactable);
                                       s.frame();
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar type_step{{.name = "type",
                               .usage = "PATH \"TEXT\"",
                               .summary = "type into an input field (then end the edit)",
                               .group = "Input",
                               .parse = [](Args& a) -> Action {
                                   a.count(2);
                                   const ObjectName o = a.object(0);
                                   const std::string text = a.text(1);
                                   return [o, text](Session& s) {
                                       host::Object& obj = o.resolve(s);
                                       auto* f = obj.get_component<host::InputField>();
                                       if (!f) throw StepError(obj.path() + " has no InputField");
                                       // The whole text goes over in one call and a single frame
                                       // follows, not one frame per character.
                                       if (!host::input().type_text(*f, text))
                                           return refused("an input field that takes typing", *f,
                                                          f->interactable);
                                       s.frame();
                                       return Check::pass();
                                   };
                               }}};

// What `hold "RUN"` holds: a pointer control or button by its label, or one by path; else nothing (a key).
host::Object* held_control(Session& s, const Token& t) {
    // An unquoted word that does not start with a slash is a key, so RUN is a key while "RUN" is
    // first tried as a label and /UI/Run as a path. The empty test must come before front(), which
    // is undefined on an empty string.
    if (!t.quoted && (t.text.empty() || t.text.front() != '/')) return nullptr;
    host::Object* o = ObjectName::parse(t).find(s);
    // Called only for the error it raises, so its result is dropped. A quoted label that finds
    // nothing is no error, because it may still be a key name.
    if (!o && !t.quoted) ObjectName::parse(t).resolve(s);  // a path that is not there: say so
    // Tested before Button, so a button that is also a pointer control can be held.
    if (o && pointer_control(*o)) return o;
    // Applies to quoted labels too, so a label that matches a plain button is not quietly taken
    // for a key. The message repeats the name as the script wrote it, with its quotes if it had
    // them.
    if (o && o->get_component<host::Button>())
        throw StepError(o->path() + " is a button: it is pressed (press " +
                        (t.quoted ? quote(t.text) : t.text) + "), not held");
    // Only a path is an error here. A quoted label on some other object falls through to null and
    // is used as a key.
    if (o && !t.quoted) throw StepError(o->path() + " is no control to hold: it takes no pointer");
    return nullptr;
}

const StepRegistrar hold_step{
    {.name = "hold",
     .usage = "KEY|\"Label\"|PATH Ns",
     .summary = "hold a key or virtual button for N seconds, then release it; a control's label (\"RUN\") "
                "or path holds a finger on it",
     .group = "Input",
     .parse = [](Args& a) -> Action {
         a.count(2);
         // The whole token is kept, not just its text, because held_control needs to know whether
         // it was quoted.
         const Token key = a[0];
         const double t = a.seconds(1);
         return [key, t](Session& s) {
             // Whether the word means a control or a key is settled when the step runs, because it
             // depends on the objects in the session at that time.
             if (host::Object* o = held_control(s, key)) {
                 if (!host::ui_visible(*o))
                     return Check::fail("a control that can be held", "refused: " + hidden_why(*o));
                 host::input().pointer_down(*o);
                 s.wait(t);
                 host::input().pointer_up(*o);
                 // The wait is over before the release is sent, so one more frame is needed to
                 // deliver it. The key path below ends the same way.
                 s.frame();
                 return Check::pass();
             }
             host::input().set_key(key.text, true);
             s.wait(t);
             host::input().set_key(key.text, false);
             s.frame();
             return Check::pass();
         };
     }}};

const StepRegistrar key_step{{.name = "key",
                              .usage = "down|up|tap KEY",
                              .summary = "a key or virtual button goes down, up, or both",
                              .group = "Input",
                              .parse = [](Args& a) -> Action {
                                  a.count(2);
                                  // The number is the position in this list: 0 is down, 1 is up, 2
                                  // is tap. The tests in the action depend on that order.
                                  const std::size_t what = a.choice(0, {"down", "up", "tap"});
                                  const std::string key = a.text(1);
                                  return [what, key](Session& s) {
                                      if (what == 2)
                                          host::input().tap_key(key);
                                      else
                                          host::input().set_key(key, what == 0);
                                      s.frame();
                                      return Check::pass();
                                  };
                              }}};

const StepRegistrar back_step{{.name = "back",
                               .usage = "",
                               .summary = "tap the back key",
                               .group = "Input",
                               .parse = [](Args& a) -> Action {
                                   a.count(0);
                                   return [](Session& s) {
                                       // No result is read back, so the step passes whatever the
                                       // game does with the key.
                                       host::input().press_back();
                                       s.frame();
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar axis_step{{.name = "axis",
                               .usage = "NAME X [Y]",
                               .summary = "set a joystick axis (held until set again)",
                               .group = "Input",
                               .parse = [](Args& a) -> Action {
                                   a.count(2, 3);
                                   const std::string name = a.text(0);
                                   // A missing Y becomes 0, so an X of 1 alone sets (1, 0).
                                   // Nothing resets the axis afterwards; a script centres it by
                                   // setting it to 0.
                                   const host::Vec2 v{static_cast<float>(a.number(1)),
                                                      a.size() == 3 ? static_cast<float>(a.number(2)) : 0.0f};
                                   return [name, v](Session& s) {
                                       host::input().set_axis(name, v);
                                       s.frame();
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar touch_step{
    {.name = "touch",
     .usage = "down|move INDEX X Y | up INDEX",
     .summary = "a finger touches, moves on or leaves the screen",
     .group = "Input",
     .parse = [](Args& a) -> Action {
         // Checked first because the exact count depends on the first word, which must be read
         // before the count is known: up takes two arguments, down and move take four.
         if (a.size() < 2) a.usage_error("too few arguments");
         const std::size_t what = a.choice(0, {"down", "move", "up"});
         a.count(what == 2 ? 2 : 4);
         const long long index = a.integer(1);
         // This bound also makes the later narrowing to int lossless.
         if (index < 0 || index > 9) a.usage_error("a touch index is 0..9");
         // Not filled in for up, where the action does not read it.
         host::Vec2 p;
         if (what != 2) p = {static_cast<float>(a.number(2)), static_cast<float>(a.number(3))};
         return [what, index, p](Session& s) {
             const int i = static_cast<int>(index);
             // Exactly one of the three applies, since the choice is 0, 1 or 2. Each step sends
             // one event and runs one frame, so a swipe is written as a down, one or more moves
             // and an up.
             if (what == 0) host::input().touch_begin(i, p);
             if (what == 1) host::input().touch_move(i, p);
             if (what == 2) host::input().touch_end(i);
             s.frame();
             return Check::pass();
         };
     }}};

const StepRegistrar pointer_step{{.name = "pointer",
                                  .usage = "down|up|enter|exit PATH",
                                  .summary = "a pointer event on an object",
                                  .group = "Input",
                                  .parse = [](Args& a) -> Action {
                                      a.count(2);
                                      // As in the key step, the position in this list selects the
                                      // call below, so the two must stay in step.
                                      const std::size_t what = a.choice(0, {"down", "up", "enter", "exit"});
                                      const ObjectName o = a.object(1);
                                      return [what, o](Session& s) {
                                          // Unlike press and hold, this sends a single raw event
                                          // without asking whether the object is visible or takes
                                          // the pointer. Pairing down with up, or enter with exit,
                                          // is left to the script.
                                          host::Object& obj = o.resolve(s);
                                          auto& in = host::input();
                                          if (what == 0) in.pointer_down(obj);
                                          if (what == 1) in.pointer_up(obj);
                                          if (what == 2) in.pointer_enter(obj);
                                          if (what == 3) in.pointer_exit(obj);
                                          s.frame();
                                          return Check::pass();
                                      };
                                  }}};

}  // namespace

}  // namespace moxie::app
