// Stand-ins the main menu's screens talk to: the prize wheel's next piece and the rank boards' service.
#include <algorithm>

#include "app/session.h"
#include "app/steps.h"
#include "host/World.h"
#include "packages/ranks/RankService.h"
#include "packages/wheel/PickerWheel.h"

namespace moxie::app {

namespace {

using pkg::wheel::PickerWheel;

// Two steps let a scenario fix what would otherwise be left to chance or to a remote service:
// where the wheel stops and whether the rank boards reply. Parsing checks the words and returns a
// closure holding plain values. That closure changes the wheel class or the ranks package only
// when the step runs.
const StepRegistrar wheel_next_step{
    {.name = "wheel next",
     .usage = "INDEX",
     .summary = "the next spin of the prize wheel lands on piece INDEX (0-based; queued in order)",
     .group = "Stand-ins",
     .parse = [](Args& a) -> Action {
         a.count(1);
         const long long index = a.integer(0);
         if (index < 0 || index > 1000000) a.usage_error("a piece index is 0 or more");
         return [index](Session& s) {
             std::size_t most = 0;
             // The index is held against the largest wheel in the world: with wheels of 6 and 8
             // pieces, 7 passes and 8 fails. With no wheel present the check is skipped, so a spin
             // can be queued before its scene is loaded.
             const auto& wheels = s.world().all_of_type(PickerWheel::static_class());
             for (host::Component* c : wheels)
                 most = std::max(most, static_cast<PickerWheel*>(c)->wheelPieces.size());
             if (!wheels.empty() && static_cast<std::size_t>(index) >= most)
                 return Check::fail("a wheel with a piece " + std::to_string(index),
                                    "the wheel has " + std::to_string(most) + " pieces");
             PickerWheel::force_next(static_cast<int>(index));
             return Check::pass();
         };
     }}};

const StepRegistrar boards_step{
    {.name = "boards",
     .usage = "offline|online",
     .summary = "whether the rank boards' service answers their requests (the device's own state aside)",
     .group = "Stand-ins",
     .parse = [](Args& a) -> Action {
         a.count(1);
         // choice gives the position of the matched word in the list, so 1 is "online"; reordering
         // the list would flip the meaning.
         const bool online = a.choice(0, {"offline", "online"}) == 1;
         return [online](Session&) {
             pkg::ranks::set_online(online);
             return Check::pass();
         };
     }}};

}  // namespace

}  // namespace moxie::app
