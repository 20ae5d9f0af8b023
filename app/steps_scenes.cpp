// Scene steps: loading scenes and letting frames pass.
#include "app/session.h"
#include "app/steps.h"
#include "host/World.h"

namespace moxie::app {

namespace {

const StepRegistrar load_step{{.name = "load",
                               .usage = "NAME",
                               .summary = "load a scene of the build list, as the game loads it",
                               .group = "Scenes",
                               .parse = [](Args& a) -> Action {
                                   a.count(1);
                                   const std::string name = a.text(0);
                                   return [name](Session& s) {
                                       if (s.world().build_index(name) < 0)
                                           throw StepError("scene " + quote(name) +
                                                           " is not in the build list" +
                                                           did_you_mean(name, s.world().build_list()));
                                       std::vector<std::string> errors;
                                       if (!s.world().load_scene_now(name, &errors)) {
                                           std::string msg = "scene " + quote(name) + " was refused:";
                                           for (const auto& e : errors) msg += "\n    " + e;
                                           throw StepError(msg);
                                       }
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
                                            std::vector<std::string> errors;
                                            auto name = s.world().add_scene_file(file, &errors);
                                            if (name && s.world().load_scene_now(*name, &errors))
                                                return Check::pass();
                                            std::string msg = "scene file " + quote(file) + " was refused:";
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
             s.wait_scaled(t);
             return Check::pass();
         };
     }}};

}  // namespace

}  // namespace moxie::app
