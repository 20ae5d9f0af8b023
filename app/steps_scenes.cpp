// Scene steps: loading scenes and letting frames pass.
#include "app/session.h"
#include "app/steps.h"
#include "host/World.h"

namespace moxie::app {

namespace {

// A scene of the build list by name; empty: the first, where the game starts.
std::string build_scene(Session& s, const std::string& name) {
    const auto& list = s.world().build_list();
    // An empty name is how `load first` and a bare `restart` arrive here. Only this path needs the
    // list to have an entry, so an empty list gets its own message.
    if (name.empty()) {
        if (list.empty()) throw StepError("the build list is empty: there is no first scene");
        return list.front();
    }
    // A negative index means the name is not in the build list. Raising the error here, before
    // anything is loaded, lets the message suggest a similar name from the list.
    if (s.world().build_index(name) < 0)
        throw StepError("scene " + quote(name) + " is not in the build list" + did_you_mean(name, list));
    return name;
}

// Loads at once and turns a refusal into a StepError, with the world's reasons set out below the
// first line, one to a line and indented by four spaces. The callers here pass a name that
// build_scene has returned, so what is left to fail is the load itself.
void load_now(Session& s, const std::string& name) {
    std::vector<std::string> errors;
    if (!s.world().load_scene_now(name, &errors)) {
        std::string msg = "scene " + quote(name) + " was refused:";
        for (const auto& e : errors) msg += "\n    " + e;
        throw StepError(msg);
    }
}

const StepRegistrar load_step{{.name = "load",
                               .usage = "NAME|first",
                               .summary = "load a scene of the build list, as the game loads it; `first`: "
                                          "the build list's first, where the game starts (\"first\" quoted "
                                          "is a scene of that name)",
                               .group = "Scenes",
                               .parse = [](Args& a) -> Action {
                                   a.count(1);
                                   // The bare word first becomes an empty string, which
                                   // build_scene reads as the front of the build list. Quoting
                                   // decides between the two meanings: `load "first"` skips this
                                   // branch and looks for a scene with that name.
                                   const std::string name =
                                       a.word(0) == "first" && !a[0].quoted ? std::string() : a.text(0);
                                   return [name](Session& s) {
                                       // The name is looked up when the step runs, so a scene that
                                       // an earlier `load-file` added to the build list can be
                                       // loaded by name.
                                       load_now(s, build_scene(s, name));
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar restart_step{
    {.name = "restart",
     .usage = "[SCENE]",
     .summary = "quit the game as its exit does and start it afresh on the same profile, at the build "
                "list's first scene or SCENE",
     .group = "Scenes",
     .parse = [](Args& a) -> Action {
         a.count(0, 1);
         // Without SCENE the name stays empty, which build_scene takes as the first scene.
         const std::string name = a.size() == 1 ? a.text(0) : std::string();
         return [name](Session& s) {
             // Checked before the game ends: the build list is the same after the restart.
             build_scene(s, name);
             // Must come after the check above and before the load below. A wrong name then throws
             // while the current game is still running, and the scene is loaded into the fresh
             // game rather than the one being quit.
             s.restart();
             // The name is worked out again through the restarted session. The check above was
             // made only for its possible throw and its result was dropped, so nothing obtained
             // from the old world is carried across the restart.
             load_now(s, build_scene(s, name));
             return Check::pass();
         };
     }}};

const StepRegistrar load_file_step{{.name = "load-file",
                                    .usage = "PATH",
                                    .summary = "load a scene file of one's own (joins the build list)",
                                    .group = "Scenes",
                                    .parse = [](Args& a) -> Action {
                                        a.count(1);
                                        const std::string file = a.path(0);
                                        return [file](Session& s) {
                                            // One list serves both calls below, so the message can
                                            // give the reasons whether the file could not be added
                                            // or its scene could not be loaded.
                                            std::vector<std::string> errors;
                                            auto name = s.add_scene_file(file, &errors);
                                            // The name is tested first because it is empty when
                                            // the file was not accepted; the load is then skipped
                                            // and control falls through to the error. A scene that
                                            // was added is loaded under the name the session gave
                                            // back, not under the path.
                                            if (name && s.world().load_scene_now(*name, &errors))
                                                return Check::pass();
                                            std::string msg = "scene file " + quote(file) + " was refused:";
                                            for (const auto& e : errors) msg += "\n    " + e;
                                            throw StepError(msg);
                                        };
                                    }}};

const StepRegistrar load_template_step{
    {.name = "load-template",
     .usage = "PATH",
     .summary = "a template file of one's own, named after the file, used ahead of a bundled one of that "
                "name (a scene file may carry its own in \"templates\")",
     .group = "Scenes",
     .parse = [](Args& a) -> Action {
         a.count(1);
         const std::string file = a.path(0);
         return [file](Session& s) {
             std::vector<std::string> errors;
             // The closure adds the template and loads no scene. A refusal ends the step with a
             // StepError that lists the reasons in the same layout as a refused scene.
             if (s.add_template_file(file, errors)) return Check::pass();
             std::string msg = "template file " + quote(file) + " was refused:";
             for (const auto& e : errors) msg += "\n    " + e;
             throw StepError(msg);
         };
     }}};

const StepRegistrar frames_step{{.name = "frames",
                                 .usage = "N",
                                 .summary = "run N frames",
                                 .group = "Scenes",
                                 .parse = [](Args& a) -> Action {
                                     a.count(1);
                                     const long long n = a.integer(0);
                                     // Zero is accepted; a negative count is turned down while
                                     // parsing, before any step closure is called.
                                     if (n < 0) a.usage_error("a number of frames is not negative");
                                     return [n](Session& s) {
                                         s.frames(n);
                                         return Check::pass();
                                     };
                                 }}};

const StepRegistrar wait_step{{.name = "wait",
                               .usage = "Ns",
                               .summary = "run frames until N seconds of unscaled time have passed",
                               .group = "Scenes",
                               .parse = [](Args& a) -> Action {
                                   a.count(1);
                                   const double t = a.seconds(0);
                                   return [t](Session& s) {
                                       // Counts unscaled time, so the time scale does not change
                                       // how much of it is asked for: `wait 2s` means two unscaled
                                       // seconds at scale 0.5 as well as at 1.
                                       s.wait(t);
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar wait_scaled_step{
    {.name = "wait-scaled",
     .usage = "Ns",
     .summary = "run frames until N seconds of scaled (game) time have passed",
     .group = "Scenes",
     .parse = [](Args& a) -> Action {
         a.count(1);
         const double t = a.seconds(0);
         return [t](Session& s) {
             // Counts game time, which the `timescale` step speeds up or slows down: at scale 0.5,
             // two scaled seconds take about four unscaled ones. A scale of 0 pauses this clock,
             // so set a scale above zero before waiting on it.
             s.wait_scaled(t);
             return Check::pass();
         };
     }}};

}  // namespace

}  // namespace moxie::app
