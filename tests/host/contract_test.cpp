/*
 * Breaks the host's usage rules one at a time and checks the response in both breach modes. The
 * table kBreaches pairs each broken rule with its message, and the parameterised Contract suite
 * runs every entry twice: in log mode, where an error is logged and the call returns something
 * harmless, and in stop mode, where the process must die with that message. The breach mode is
 * global, so the suite restores it after each test.
 */
#include "host/contract.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "host/World.h"
#include "probes.h"

namespace moxie::test {
namespace {

// These tests leave the slot unfilled, which is what the EmptyClassSlot entry relies on.
host::ClassSlot<Probe> g_slot;

// The journal line comes after the wait, so an empty journal shows that the body did not run past
// it.
host::Sequence PastOneWait() {
    co_await host::wait(0.1);
    journal().push_back("past the wait");
}

// One broken contract: `breach` breaks it and returns whether the host took its safe return.
struct Breach {
    const char* name;
    const char* message;  // what the report says (a regular expression for the death test)
    std::function<bool(Fixture&)> breach;
};

// googletest finds this by argument-dependent lookup. Without it, a parameter would be printed as
// raw bytes.
void PrintTo(const Breach& b, std::ostream* os) {
    *os << b.name;
}

// Each message is matched as a plain substring in log mode and as a regular expression in stop
// mode, so it must mean the same both ways: avoid characters special to regular expressions.
const Breach kBreaches[] = {
    {"EmptyObjectRef", "dereferenced an empty Ref<Object>",
     [](Fixture&) { return host::Ref<host::Object>().operator->() == nullptr; }},
    {"RemovedComponentRef", "dereferenced an empty Ref<Probe>",
     [](Fixture& f) {
         host::Ref<Probe> probe(f.get<Probe>("/A"));
         host::remove(f.find("/A"));
         // Removal is deferred, so a frame has to pass before the Ref reads as empty.
         f.frames(1);
         return probe.operator->() == nullptr;
     }},
    {"EmptyClassSlot", "dereferenced an empty Ref<Probe>",
     [](Fixture&) { return g_slot.operator->() == nullptr; }},
    {"EmptySequenceStarted", "the sequence is empty",
     [](Fixture& f) { return !f.get<Probe>("/A")->start_sequence(host::Sequence{}); }},
    {"WaitOutsideASequence", "outside a running sequence",
     [](Fixture&) {
         // release() hands the coroutine to this code, which must destroy it. done() is read
         // before that, as the handle is dead afterwards.
         auto h = PastOneWait().release();
         h.resume();  // by hand, not through start_sequence
         const bool parked = !h.done();
         h.destroy();
         return parked && journal().empty();
     }},
    {"RemoveThroughAnotherRun", "remove: /A belongs to another World",
     [](Fixture& f) {
         host::World other;
         other.remove(f.find("/A"));
         return !f.find("/A")->pending_removal();
     }},
    {"ParentFromAnotherRun", "set_parent: /B belongs to another World",
     [](Fixture& f) {
         host::World other;
         f.find("/A")->set_parent(other.create_object("B"));
         return f.find("/A")->parent() == nullptr;
     }},
    {"CreateUnderAnotherRun", "create_object: /A belongs to another World",
     [](Fixture& f) {
         host::World other;
         host::Object* made = other.create_object("C", f.find("/A"));
         // The object is still created, but without a parent, and /A gains no child.
         return made->parent() == nullptr && f.find("/A")->child_count() == 0;
     }},
    {"StepAnOlderRun", "step: this World is not the current run",
     [](Fixture& f) {
         // Making a second World makes it the current one, so the fixture's world must refuse to
         // step and keep its frame number.
         host::World other;
         const auto before = f.world.frame();
         f.world.step();
         return f.world.frame() == before;
     }},
};

class Contract : public testing::TestWithParam<Breach> {
protected:
    void SetUp() override {
        f.load(R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    }
    void TearDown() override { host::set_breach_mode(mode_); }
    Fixture f;

private:
    // Read when the test object is built, before a test body changes the mode. Without the restore
    // in TearDown, ContractMode could see a leftover mode instead of the build's default.
    host::BreachMode mode_ = host::breach_mode();
};

bool logged_containing(const std::string& text) {
    for (const auto& e : host::the_log().entries())
        if (e.level == host::LogLevel::error && e.text.rfind("[host] ", 0) == 0 &&
            e.text.find(text) != std::string::npos)
            return true;
    return false;
}

// Release builds: a "[host]" error that says the fix, and a safe return.
TEST_P(Contract, LoggedWithASafeReturnInLogMode) {
    host::set_breach_mode(host::BreachMode::log);
    // WaitOutsideASequence reports success through an empty journal, so lines left by earlier
    // tests have to go first.
    journal().clear();
    EXPECT_TRUE(GetParam().breach(f));
    EXPECT_TRUE(logged_containing(GetParam().message))
        << "no [host] error containing: " << GetParam().message;
}

// Dev and sanitizer builds: the program stops with the message.
TEST_P(Contract, StopsInStopMode) {
    // In this style the child process runs the test binary afresh up to the death statement, so
    // SetUp runs there too. The mode is set inside the statement and so changes in the child
    // alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            host::set_breach_mode(host::BreachMode::stop);
            GetParam().breach(f);
        },
        GetParam().message);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Host, Contract, testing::ValuesIn(kBreaches),
                         [](const testing::TestParamInfo<Breach>& p) { return std::string(p.param.name); });

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
constexpr auto kBuildMode = host::BreachMode::stop;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The __has_feature call needs its own nested #if: a preprocessor without it could not parse the
// call, even after a defined() check on the same line.
constexpr auto kBuildMode = host::BreachMode::stop;
#else
constexpr auto kBuildMode = host::BreachMode::log;
#endif
#else
constexpr auto kBuildMode = host::BreachMode::log;
#endif

TEST(ContractMode, DevAndSanitizerBuildsStopReleaseBuildsLog) {
    EXPECT_EQ(host::breach_mode(), kBuildMode);
}

// No Fixture is made here, so no World exists when current() is called. Stop mode is set by hand
// because a release build defaults to logging.
TEST(ContractModeDeathTest, GameCodeWithoutAWorldStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            host::set_breach_mode(host::BreachMode::stop);
            host::World::current();
        },
        "no World: make a host::World");
}

}  // namespace
}  // namespace moxie::test
