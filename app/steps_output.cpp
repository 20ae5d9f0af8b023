// Output steps: what the run prints.
#include <algorithm>

#include "app/session.h"
#include "app/snapshot.h"
#include "app/steps.h"
#include "app/worldmap.h"
#include "host/World.h"
#include "host/log.h"

namespace moxie::app {

namespace {

// Writes views of the run to the session's output stream: the screen, the surroundings of the
// player, the build list, the object tree, new log lines or given text. The parse functions settle
// the arguments, and the closures they return read the session when the step runs, so the output
// shows the state left by the steps before it. The closures report a pass once they have printed,
// since printing expects nothing. Only `log` keeps state between uses, a cursor held by the
// session.
const StepRegistrar look_step{
    {.name = "look",
     .usage = "[--map]",
     .summary = "print the screen snapshot (with --map, the world around the player too)",
     .group = "Output",
     .parse = [](Args& a) -> Action {
         a.count(0, 1);
         // The count above leaves zero or one word, so once any word but --map is turned down
         // here, the size alone tells whether the map was asked for.
         if (a.size() == 1 && a.word(0) != "--map") a.usage_error("expected --map");
         const bool map = a.size() == 1;
         return [map](Session& s) {
             // The snapshot goes out first and the map after it; `map` prints the same world_view
             // without the snapshot.
             s.out() << screen_snapshot(s.world());
             if (map) s.out() << world_view(s);
             return Check::pass();
         };
     }}};

const StepRegistrar map_step{{.name = "map",
                              .usage = "",
                              .summary =
                                  "print the world around the player: the map, the nearest characters, "
                                  "the watched facts and the controls",
                              .group = "Output",
                              .parse = [](Args& a) -> Action {
                                  a.count(0);
                                  return [](Session& s) {
                                      s.out() << world_view(s);
                                      return Check::pass();
                                  };
                              }}};

const StepRegistrar scenes_step{
    {.name = "scenes",
     .usage = "",
     .summary = "list the build list (`load NAME` goes there); * marks the active "
                "scene",
     .group = "Output",
     .parse = [](Args& a) -> Action {
         a.count(0);
         return [](Session& s) {
             const auto& list = s.world().build_list();
             // The number printed is the zero-based place in the build list. The active scene is
             // matched by name, and both prefixes are two characters wide so that the columns line
             // up, as in "* 0 Menu" above "  1 Level".
             for (std::size_t i = 0; i < list.size(); ++i)
                 s.out() << (list[i] == s.world().active_scene_name() ? "* " : "  ") << i << " " << list[i]
                         << "\n";
             return Check::pass();
         };
     }}};

const StepRegistrar tree_step{{.name = "tree",
                               .usage = "[PATH]",
                               .summary = "print the object tree (below PATH)",
                               .group = "Output",
                               .parse = [](Args& a) -> Action {
                                   a.count(0, 1);
                                   // Stays empty when no PATH is given, which later becomes the
                                   // null root handed to scene_tree.
                                   std::optional<ObjectName> o;
                                   if (a.size() == 1) o = a.object(0);
                                   return [o](Session& s) {
                                       // The name is resolved when the step runs, not when it is
                                       // parsed, so PATH may name an object that an earlier step
                                       // brings into being.
                                       s.out() << scene_tree(s.world(), o ? &o->resolve(s) : nullptr);
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar log_step{{.name = "log",
                              .usage = "",
                              .summary = "print the log lines written since the previous `log`",
                              .group = "Output",
                              .parse = [](Args& a) -> Action {
                                  a.count(0);
                                  return [](Session& s) {
                                      const auto& log = host::the_log().entries();
                                      // Taken by reference, so that the assignment after the loop
                                      // moves the session's own cursor; a copy would print the
                                      // same lines again at the next `log`.
                                      std::size_t& from = s.cursor("log-print");
                                      for (std::size_t i = std::min(from, log.size()); i < log.size(); ++i)
                                          s.out() << log_line_text(i) << "\n";
                                      from = log.size();
                                      return Check::pass();
                                  };
                              }}};

const StepRegistrar echo_step{{.name = "echo",
                               .usage = "\"TEXT\"",
                               .summary = "print the text",
                               .group = "Output",
                               .parse = [](Args& a) -> Action {
                                   a.count(1);
                                   const std::string text = a.text(0);
                                   return [text](Session& s) {
                                       s.out() << text << "\n";
                                       return Check::pass();
                                   };
                               }}};

}  // namespace

}  // namespace moxie::app
