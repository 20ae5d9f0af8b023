// Stand-ins for the ad and analytics services: what the next viewer does, what each unit id holds, and
// what was shown and recorded.
#include <algorithm>

#include "app/session.h"
#include "app/steps.h"
#include "host/World.h"
#include "packages/ads/AdNetwork.h"
#include "packages/analytics/Analytics.h"

namespace moxie::app {

namespace {

using pkg::ads::AdKind;
using pkg::ads::AdNetwork;

// kind_at looks a kind up by the chosen word, not by its position, so the order here is free. Each
// word must be one that kind_named knows, because the result is dereferenced.
const std::vector<std::string> full_screen_kinds = {"interstitial", "rewarded", "rewarded-interstitial"};
const std::vector<std::string> all_kinds = {"interstitial", "rewarded", "rewarded-interstitial", "banner",
                                            "medium-banner"};

// choice returns the position of the argument in `words` and raises a usage error for a word
// outside the list. With all_kinds, `banner` gives 3, and words[3] goes to kind_named.
AdKind kind_at(const Args& a, std::size_t i, const std::vector<std::string>& words) {
    return *pkg::ads::kind_named(words[a.choice(i, words)]);
}

const StepRegistrar ad_next_step{
    {.name = "ad next",
     .usage = "earn|close|fail|none [interstitial|rewarded|rewarded-interstitial]",
     .summary = "the next full-screen ad (of the kind) is watched to the end, closed early, fails to show, "
                "or never answers",
     .group = "Stand-ins",
     .parse = [](Args& a) -> Action {
         a.count(1, 2);
         // The position of the word becomes the enum value, so these four words must stay in the
         // order in which Outcome declares its values.
         const auto outcome = static_cast<pkg::ads::Outcome>(a.choice(0, {"earn", "close", "fail", "none"}));
         std::optional<AdKind> kind;
         // Without a second argument `kind` stays empty, and the outcome is queued for no
         // particular kind.
         if (a.size() == 2) kind = kind_at(a, 1, full_screen_kinds);
         return [outcome, kind](Session& s) {
             AdNetwork::of(s.world()).queue_outcome(outcome, kind);
             return Check::pass();
         };
     }}};

const StepRegistrar ad_inventory_step{
    {.name = "ad inventory",
     .usage = "UNIT|* fill|empty|silent",
     .summary = "what an ad unit (or placement) id answers a load with: an ad, no ad, or nothing at all; "
                "* sets every unit",
     .group = "Stand-ins",
     .parse = [](Args& a) -> Action {
         a.count(2);
         const std::string unit = a.text(0);
         if (unit.empty()) a.usage_error("an ad unit id is not empty");
         // As with Outcome, the cast relies on the words standing in the order of the Fill values.
         const auto fill = static_cast<pkg::ads::Fill>(a.choice(1, {"fill", "empty", "silent"}));
         // A quoted "*" is taken as a unit id that happens to be an asterisk; the bare word
         // selects the default.
         const bool every = unit == "*" && !a[0].quoted;
         return [unit, fill, every](Session& s) {
             AdNetwork& net = AdNetwork::of(s.world());
             if (every)
                 net.set_default_fill(fill);
             else
                 net.set_fill(unit, fill);
             return Check::pass();
         };
     }}};

// Joins the shows from index `from` to the end as `kind (network), kind (network)`. The result is
// empty when nothing was shown since, which the caller uses to pick its message.
std::string shown_list(const AdNetwork& net, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < net.shows().size(); ++i) {
        const auto& sh = net.shows()[i];
        out += (out.empty() ? "" : ", ") + std::string(pkg::ads::kind_name(sh.kind)) + " (" +
               std::string(pkg::ads::network_name(sh.network)) + ")";
    }
    return out;
}

const StepRegistrar expect_ad_step{
    {.name = "expect ad",
     .usage = "shown|hidden interstitial|rewarded|rewarded-interstitial|banner|medium-banner",
     .summary = "shown: an ad of the kind is on screen, or appeared since the previous such expectation; "
                "hidden: none is on screen",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(2);
         const bool want_shown = a.choice(0, {"shown", "hidden"}) == 0;
         const AdKind kind = kind_at(a, 1, all_kinds);
         return [want_shown, kind](Session& s) {
             const std::string name(pkg::ads::kind_name(kind));
             // The service may be absent. Then nothing counts as on screen, so `hidden` passes,
             // while `shown` fails further down with its own message.
             const AdNetwork* net = s.world().service<AdNetwork>();
             const bool on = net && net->on_screen(kind);
             // `hidden` looks at the present state alone and leaves the cursor untouched, so it
             // uses up no recorded show.
             if (!want_shown) {
                 if (!on) return Check::pass();
                 return Check::fail("no " + name + " on screen", "a " + name + " is on screen");
             }
             // The kind is part of the cursor's name, so expecting a banner does not skip a
             // rewarded ad. It is a reference into the session: assigning to `from` is what later
             // expectations see.
             std::size_t& from = s.cursor("ad shown " + name);
             if (!net) return Check::fail("a " + name + " shown", "no ad service was asked for anything");
             const auto& shows = net->shows();
             from = std::min(from, shows.size());
             for (std::size_t i = from; i < shows.size(); ++i)
                 if (shows[i].kind == kind) {
                     // Moving just past the match lets one show satisfy one expectation. With
                     // shows rewarded, banner, rewarded and the cursor at 0, the first `expect ad
                     // shown rewarded` leaves it at 1 and the second at 3.
                     from = i + 1;
                     return Check::pass();
                 }
             // An ad still on screen passes even if its show was already counted. The cursor stays
             // where it is.
             if (on) return Check::pass();
             // The loop found no show of the wanted kind from the cursor on, so this list names
             // other kinds.
             const std::string seen = shown_list(*net, from);
             return Check::fail("a " + name + " shown", seen.empty()
                                                            ? "no ad shown since the previous expectation"
                                                            : "shown: " + seen);
         };
     }}};

const StepRegistrar expect_analytics_step{
    {.name = "expect analytics",
     .usage = "\"EVENT\"",
     .summary = "the analytics service received the event since the previous analytics expectation",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(1);
         const std::string event = a.text(0);
         return [event](Session& s) {
             const auto* analytics = s.world().service<pkg::analytics::Analytics>();
             if (!analytics) return Check::fail(quote(event), "no analytics service was started");
             const auto& events = analytics->events();
             // One cursor serves all event names, so expectations must follow the order of the
             // events. After events A, B, expecting B moves the cursor to 2, and expecting A then
             // fails.
             std::size_t& from = s.cursor("analytics");
             from = std::min(from, events.size());
             for (std::size_t i = from; i < events.size(); ++i)
                 if (events[i].name == event) {
                     from = i + 1;
                     return Check::pass();
                 }
             std::string seen;
             // Lists at most the last eight events after the cursor. With the cursor at 2 and 15
             // events it starts at 7; with 9 events it starts at 2 and lists seven.
             const std::size_t first = events.size() > from + 8 ? events.size() - 8 : from;
             for (std::size_t i = first; i < events.size(); ++i) seen += "\n    " + quote(events[i].name);
             return Check::fail(quote(event),
                                from == events.size()
                                    ? std::string("no events since the previous analytics expectation")
                                    : "other events, the last:" + seen);
         };
     }}};

}  // namespace

}  // namespace moxie::app
