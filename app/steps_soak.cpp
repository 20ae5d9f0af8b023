// Expectations on what the run holds, so that a scenario written by `moxie soak` fails where the soak
// found its fault: the world's counts, and the profile store as a reopened store reads it.
#include <cstring>

#include "app/session.h"
#include "app/soak.h"
#include "app/steps.h"
#include "app/values.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/log.h"

namespace moxie::app {

namespace {

// Two expectations judge the state of the run and report a mismatch as a failed check that shows
// both sides. One reads a live count from the world and compares it with a number, using an
// operator parsed by the first helper. The other writes the profile out, opens it a second time
// and walks both entry lists in step, with the remaining helpers comparing and describing entries.
// Only the second has a side effect: it flushes the store.
CompareOp compare_op_at(const Args& a, std::size_t i) {
    auto op = parse_compare_op(a.word(i));
    // The match operator parses but has no meaning for counts, and a quoted operator is taken for
    // text, so both are refused. The dereference below relies on usage_error not returning.
    if (!op || *op == CompareOp::match || a[i].quoted)
        a.usage_error("expected ==, !=, <, <=, > or >=, not " + quote(a.word(i)));
    return *op;
}

const StepRegistrar expect_world_step{
    {.name = "expect world",
     .usage = "objects|sequences|delayed-calls|subscriptions ==|!=|<|<=|>|>= N",
     .summary = "what the run holds: live objects, running sequences, pending delayed calls, event "
                "subscriptions",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(3);
         std::vector<std::string> kinds;
         // Names are added in index order, so the position that choice returns is also the index
         // into soak_counts below. A new kind is accepted here by itself, but the usage text is
         // written by hand.
         for (int k = 0; k < soak_count_kinds; ++k) kinds.emplace_back(soak_count_name(k));
         const int kind = static_cast<int>(a.choice(0, kinds));
         const CompareOp op = compare_op_at(a, 1);
         const long long n = a.integer(2);
         return [kind, op, n](Session& s) {
             const std::size_t have = soak_counts(s.world())[static_cast<std::size_t>(kind)];
             // The comparison is done in double, exact for whole numbers up to 2^53. The texts are
             // passed separately so that a failure shows plain integers.
             return compare_number(static_cast<double>(have), op, static_cast<double>(n),
                                   std::to_string(have), std::to_string(n));
         };
     }}};

// Gives type, key and value in the order `pref set` takes them, for use in failure messages.
std::string entry_text(const host::Prefs::Entry& e) {
    switch (e.type) {
        case host::Prefs::Type::Int:
            return "int " + quote(e.key) + " " + std::to_string(e.i);
        case host::Prefs::Type::Float:
            return "float " + quote(e.key) + " " + host::str(e.f);
        case host::Prefs::Type::String:
            return "string " + quote(e.key) + " " + quote(e.s);
    }
    // Reached only if the type holds none of the listed values. With no default case, compilers
    // can warn when a new type is left out of the switch.
    return "";
}

// Compares just the field that the type selects, so an int 1 and a float 1 under one key differ.
// Floats are compared by their bytes, which also tells 0.0 from -0.0.
bool same_entry(const host::Prefs::Entry& a, const host::Prefs::Entry& b) {
    if (a.key != b.key || a.type != b.type) return false;
    switch (a.type) {
        case host::Prefs::Type::Int:
            return a.i == b.i;
        case host::Prefs::Type::Float:
            // Bit for bit: a NaN stored must read back as that NaN.
            return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        case host::Prefs::Type::String:
            return a.s == b.s;
    }
    return false;
}

const StepRegistrar expect_saved_profile_step{
    {.name = "expect saved-profile",
     .usage = "",
     .summary = "the profile store, written out and opened again, holds exactly the entries in memory",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(0);
         return [](Session& s) {
             host::Prefs& p = s.prefs();
             // Must come before the reopening: the second store reads from the same path and would
             // miss changes still held in memory.
             p.flush();
             std::string error;
             auto again = host::Prefs::open(p.path(), error);
             if (!again) return Check::fail("the profile store opened again", error);
             const auto mine = p.entries(), stored = again->entries();
             std::size_t i = 0, j = 0;
             // Both lists are sorted by key: walk them together to the first difference.
             while (i < mine.size() || j < stored.size()) {
                 if (i < mine.size() && j < stored.size() && same_entry(mine[i], stored[j])) {
                     ++i;
                     ++j;
                     continue;
                 }
                 // Here the two positions differ or one list has ended. An entry is missing from
                 // the other side when that list is used up or its next key sorts later. With a, c
                 // in memory and a, b, c stored, the walk stops at c against b, so b exists only
                 // in the store. The end tests come first to keep the indexing in range.
                 const bool only_mine =
                     j == stored.size() || (i < mine.size() && mine[i].key < stored[j].key);
                 const bool only_stored =
                     i == mine.size() || (j < stored.size() && stored[j].key < mine[i].key);
                 // When memory has run out, only_stored is true and mine[i] is not touched; the
                 // observed text is guarded by only_mine in the same way. If both flags are false,
                 // the key is shared and the type or value differs, so both entries are printed in
                 // full.
                 const std::string expected =
                     only_stored ? "no entry " + quote(stored[j].key) : entry_text(mine[i]);
                 const std::string observed =
                     only_mine ? "no entry " + quote(mine[i].key) + " in the store"
                               : entry_text(stored[j]) + " in the store" + (only_stored ? " only" : "");
                 return Check::fail(expected + " (as in memory)", observed);
             }
             return Check::pass();
         };
     }}};

}  // namespace

}  // namespace moxie::app
