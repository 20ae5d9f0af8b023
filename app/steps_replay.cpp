// Steps that recordings are made of, beyond the ones a player types.
#include "app/session.h"
#include "app/steps.h"

namespace moxie::app {

namespace {

// Checks the form of a recorded frame and hash pair and hands it to the session, without comparing
// any state itself.
const StepRegistrar hash_step{
    {.name = "hash",
     .usage = "FRAME HEX",
     .summary = "a recorded state hash, checked by `moxie replay` when the run reaches FRAME",
     .group = "Replay",
     .parse = [](Args& a) -> Action {
         a.count(2);
         const long long frame = a.integer(0);
         const std::string hex = a.word(1);
         if (frame < 0) a.usage_error("a frame number is not negative");
         // Sixteen digits spell 64 bits. Leading zeros must be written out and capitals are
         // refused, so a given hash has one accepted spelling.
         if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
             a.usage_error(quote(hex) + " is not 16 hex digits");
         return [frame, hex](Session& s) {
             s.expect_hash(frame, hex);
             return Check::pass();
         };
     }}};

}  // namespace

}  // namespace moxie::app
