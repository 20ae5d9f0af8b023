// Output steps: what the run prints.
#include <algorithm>

#include "app/session.h"
#include "app/snapshot.h"
#include "app/steps.h"
#include "host/World.h"
#include "host/log.h"

namespace moxie::app {

namespace {

const StepRegistrar look_step{{.name = "look",
                               .usage = "",
                               .summary = "print the screen snapshot",
                               .group = "Output",
                               .parse = [](Args& a) -> Action {
                                   a.count(0);
                                   return [](Session& s) {
                                       s.out() << screen_snapshot(s.world());
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar tree_step{{.name = "tree",
                               .usage = "[PATH]",
                               .summary = "print the object tree (below PATH)",
                               .group = "Output",
                               .parse = [](Args& a) -> Action {
                                   a.count(0, 1);
                                   std::optional<ObjectName> o;
                                   if (a.size() == 1) o = a.object(0);
                                   return [o](Session& s) {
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
