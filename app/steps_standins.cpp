// Stand-ins for a player's hands in the shooter: where the character looks, and a bot that plays for it.
#include "app/session.h"
#include "app/steps.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/World.h"
#include "packages/shooter/CharacterMotor.h"

namespace moxie::app {

namespace {

using pkg::shooter::CharacterMotor;

// The scene's single character, as the game's own search finds it.
CharacterMotor& motor(Session& s) {
    // The search is made afresh on each call, so a step that runs after a scene change gets the
    // character of the scene now loaded.
    const host::ClassInfo& cls = CharacterMotor::static_class();
    if (host::Component* c = s.world().find_object_of_type(cls)) return static_cast<CharacterMotor&>(*c);
    // This wider list is read only after the search has failed, so that the error can name a
    // character that exists but is hidden.
    const auto& all = s.world().all_of_type(cls);
    std::string msg = "no shown CharacterMotor in the scene";
    if (!all.empty()) msg += " (there is one on hidden " + all.front()->object().path() + ")";
    throw StepError(msg);
}

const StepRegistrar aim_step{
    {.name = "aim",
     .usage = "PATH|nearest",
     .summary = "turn the player's character to face an object, or (`nearest`) the nearest live enemy",
     .group = "Stand-ins",
     .parse = [](Args& a) -> Action {
         a.count(1);
         // Only the bare word picks an enemy; "nearest" in quotes falls through and is taken as
         // the name of an object.
         if (a.word(0) == "nearest" && !a[0].quoted)
             return [](Session& s) {
                 CharacterMotor& m = motor(s);
                 host::Object* e = m.nearest_enemy();
                 // No live enemy is a failed check, while a missing character is thrown as an
                 // error by motor().
                 if (!e) return Check::fail("a live enemy to aim at", "none");
                 m.aim_at(*e);
                 return Check::pass();
             };
         const ObjectName o = a.object(0);
         // The name is captured and resolved when the step runs, so the object need not exist at
         // parse time.
         return [o](Session& s) {
             host::Object& target = o.resolve(s);
             motor(s).aim_at(target);
             return Check::pass();
         };
     }}};

const StepRegistrar autoplay_step{
    {.name = "autoplay",
     .usage = "on [SKILL]|off",
     .summary = "the player's character plays by itself (moves, aims, fires, heals, throws) at SKILL 0..1 (1 "
                "when not given)",
     .group = "Stand-ins",
     .parse = [](Args& a) -> Action {
         a.count(1, 2);
         const bool on = a.choice(0, {"on", "off"}) == 0;
         if (!on && a.size() > 1) a.usage_error("`autoplay off` takes no skill");
         const double skill = a.size() > 1 ? a.number(1) : 1.0;
         // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
         // The default 1.0 passes, so word 1 exists whenever this message is built.
         if (!(skill >= 0.0 && skill <= 1.0)) a.usage_error("the skill is from 0 to 1, not " + a.word(1));
         return [on, skill](Session& s) {
             CharacterMotor& m = motor(s);
             // Turning autoplay off hands the motor its own current skill back in place of the
             // parsed default.
             m.set_autoplay(on, on ? static_cast<float>(skill) : m.skill);
             return Check::pass();
         };
     }}};

}  // namespace

}  // namespace moxie::app
