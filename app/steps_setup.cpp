// Setup steps: the seed, the profile, the frame length, the time scale, the device and the time limit.
#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "app/steps.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/log.h"

namespace moxie::app {

namespace {

// Prepares the conditions a run plays under: its random seed, saved profile, clock, device and
// time limit. Words are checked for count, form and range while parsing, and the closures returned
// keep only values already known to fit, so their narrowing casts to integers lose nothing. When
// run, a closure applies its value through the session, the session's preference store or its
// world. Steps take effect in the order they run, so a setting governs what comes after it; a
// `pref set`, for instance, writes to the profile in use at that moment.
const StepRegistrar seed_step{{.name = "seed",
                               .usage = "N",
                               .summary = "reseed the run's random numbers",
                               .group = "Setup",
                               .parse = [](Args& a) -> Action {
                                   a.count(1);
                                   const long long n = a.integer(0);
                                   // Ruling out negatives keeps the cast to an unsigned 64-bit
                                   // value exact; -1 would otherwise turn into the largest seed.
                                   // As the number is read as a signed 64-bit integer, seeds reach
                                   // 2^63 - 1 at most.
                                   if (n < 0) a.usage_error("a seed is not negative");
                                   return [n](Session& s) {
                                       s.set_seed(static_cast<std::uint64_t>(n));
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar profile_step{
    {.name = "profile",
     .usage = "fresh|FILE",
     .summary = "start from an empty profile, or from a copy of FILE (SQLite, or `moxie profile show` text)",
     .group = "Setup",
     .parse = [](Args& a) -> Action {
         a.count(1);
         // Only the bare word selects the empty profile. Quoted, "fresh" falls through and is
         // taken as the path of a file with that name.
         if (a.word(0) == "fresh" && !a[0].quoted)
             return [](Session& s) {
                 s.use_fresh_profile();
                 return Check::pass();
             };
         const std::string file = a.path(0);
         return [file](Session& s) {
             // The session is asked for a copy, so later `pref set` and `pref delete` steps are
             // not meant to write to FILE itself.
             s.use_profile_copy(file);
             return Check::pass();
         };
     }}};

const StepRegistrar pref_set_step{{.name = "pref set",
                                   .usage = "int|float|string KEY VALUE",
                                   .summary = "write a profile entry",
                                   .group = "Setup",
                                   .parse = [](Args& a) -> Action {
                                       a.count(3);
                                       // The position in this list picks the branch below: 0 for
                                       // int, 1 for float, and what remains is string. A new type
                                       // needs its own branch ahead of the string code, which has
                                       // no test of its own.
                                       const std::size_t type = a.choice(0, {"int", "float", "string"});
                                       // The value is read as text for all three types, because
                                       // the int branch quotes it in its error and the string
                                       // branch stores it. The number branches read the same word
                                       // again as a number.
                                       const std::string key = a.text(1), value = a.text(2);
                                       if (type == 0) {
                                           const long long v = a.integer(2);
                                           // Checked in 64 bits, before the closure narrows the
                                           // value to int: 2147483647 passes and 2147483648 is
                                           // refused instead of wrapping to a negative number.
                                           if (v < INT32_MIN || v > INT32_MAX)
                                               a.usage_error(value + " does not fit a 32-bit int");
                                           return [key, v](Session& s) {
                                               s.prefs().set_int(key, static_cast<int>(v));
                                               return Check::pass();
                                           };
                                       }
                                       if (type == 1) {
                                           const double v = a.number(2);
                                           return [key, v](Session& s) {
                                               // The profile holds single precision, so a typed 0.1
                                               // is stored as the nearest float and not as the
                                               // double that was parsed.
                                               s.prefs().set_float(key, static_cast<float>(v));
                                               return Check::pass();
                                           };
                                       }
                                       // The limit counts bytes, not characters: an accented
                                       // letter in UTF-8 takes two or more. A string of exactly
                                       // the maximum size is accepted.
                                       if (value.size() > host::Prefs::max_string_bytes)
                                           a.usage_error(host::cat("a profile string holds at most ",
                                                                   host::Prefs::max_string_bytes,
                                                                   " bytes; this one has ", value.size()));
                                       return [key, value](Session& s) {
                                           s.prefs().set_string(key, value);
                                           return Check::pass();
                                       };
                                   }}};

const StepRegistrar pref_delete_step{{.name = "pref delete",
                                      .usage = "KEY",
                                      .summary = "remove a profile entry",
                                      .group = "Setup",
                                      .parse = [](Args& a) -> Action {
                                          a.count(1);
                                          const std::string key = a.text(0);
                                          return [key](Session& s) {
                                              // The closure passes without asking whether the key
                                              // was there, so the step does not serve as a test
                                              // that an entry exists.
                                              s.prefs().delete_key(key);
                                              return Check::pass();
                                          };
                                      }}};

const StepRegistrar frame_ms_step{{.name = "frame-ms",
                                   .usage = "N",
                                   .summary = "frame length in milliseconds (fractions allowed)",
                                   .group = "Setup",
                                   .parse = [](Args& a) -> Action {
                                       a.count(1);
                                       const double ms = a.number(0);
                                       // Zero is excluded because a frame must move time forward;
                                       // 60000 itself, one minute, is still allowed.
                                       if (ms <= 0 || ms > 60000)
                                           a.usage_error("a frame lasts more than 0 and at most 60000 ms");
                                       return [ms](Session& s) {
                                           // Milliseconds become whole microseconds, rounded to
                                           // the nearest: 16.667 gives 16667. A tiny length such
                                           // as 0.0001 ms rounds to 0, and the max lifts it to 1
                                           // so that a frame never has zero length. The template
                                           // argument is spelled out because llround returns long
                                           // long, which need not be the same type as int64_t.
                                           s.world().set_frame_delta_us(
                                               std::max<std::int64_t>(1, std::llround(ms * 1000.0)));
                                           return Check::pass();
                                       };
                                   }}};

const StepRegistrar timescale_step{{.name = "timescale",
                                    .usage = "V",
                                    .summary = "set the time scale (0 pauses scaled time)",
                                    .group = "Setup",
                                    .parse = [](Args& a) -> Action {
                                        a.count(1);
                                        const double v = a.number(0);
                                        // Zero has to stay legal, as it is the way to pause scaled
                                        // time; only a negative scale is refused.
                                        if (v < 0) a.usage_error("the time scale is not negative");
                                        return [v](Session& s) {
                                            s.world().set_time_scale(static_cast<float>(v));
                                            return Check::pass();
                                        };
                                    }}};

const StepRegistrar device_step{{.name = "device",
                                 .usage = "memory MB | online | offline",
                                 .summary = "the device's memory, or whether the internet is reachable",
                                 .group = "Setup",
                                 .parse = [](Args& a) -> Action {
                                     // A loose count first, since the number of words depends on
                                     // the first one. Each branch then calls count again with its
                                     // exact number.
                                     a.count(1, 2);
                                     const std::size_t what = a.choice(0, {"memory", "online", "offline"});
                                     if (what == 0) {
                                         // Stops `device memory` with no amount before the second
                                         // word is read.
                                         a.count(2);
                                         const long long mb = a.integer(1);
                                         // The upper bound keeps the cast to int in the closure
                                         // exact. Zero megabytes is accepted.
                                         if (mb < 0 || mb > INT32_MAX)
                                             a.usage_error("memory is a number of megabytes");
                                         return [mb](Session& s) {
                                             s.world().app().device_memory_mb = static_cast<int>(mb);
                                             return Check::pass();
                                         };
                                     }
                                     // Catches a stray second word, as in `device online 5`, which
                                     // the first count lets through.
                                     a.count(1);
                                     const bool online = what == 1;
                                     return [online](Session& s) {
                                         // Sets the device's own view of the network. Whether the
                                         // rank service answers is a separate switch, thrown by
                                         // the `boards` step, so the two can be combined to tell a
                                         // device without a network from a service that is down.
                                         s.world().app().internet_reachable = online;
                                         return Check::pass();
                                     };
                                 }}};

const StepRegistrar time_limit_step{
    {.name = "time-limit",
     .usage = "Ns",
     .summary = "stop the run with exit code 2 once N simulated seconds have passed in all",
     .group = "Setup",
     .parse = [](Args& a) -> Action {
         a.count(1);
         const double t = a.seconds(0);
         return [t](Session& s) {
             // Hands the limit to the session and runs no frames itself, so it belongs ahead of
             // the steps it should bound.
             s.set_time_limit(t);
             return Check::pass();
         };
     }}};

}  // namespace

}  // namespace moxie::app
