/*
 * Checks that an event logged before initialize is held and delivered later, and that malformed
 * names are dropped with a log line.
 */
#include "packages/analytics/Analytics.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

TEST(Analytics, EventsWaitForTheServiceAndBadNamesAreRefused) {
    moxie::test::Fixture fx;
    auto& a = pkg::analytics::Analytics::current();
    a.log_event("early_event");
    EXPECT_TRUE(a.events().empty());
    EXPECT_EQ(a.held(), 1u);
    a.initialize();
    a.log_event("interstitial_load_request_high");
    for (const char* bad :
         {"", "1st", "with space", "ünïcode", "a_name_that_is_longer_than_forty_characters"})
        a.log_event(bad);
    // The held event comes first, then the valid one. The five bad names add nothing; the last has
    // 43 characters.
    ASSERT_EQ(a.events().size(), 2u);
    EXPECT_EQ(a.events()[0].name, "early_event");
    EXPECT_EQ(a.events()[1].name, "interstitial_load_request_high");
    EXPECT_TRUE(
        fx.logged("[analytics] event name \"with space\" refused: a letter, then letters, digits or "
                  "underscores, at most 40"));
}

}  // namespace
