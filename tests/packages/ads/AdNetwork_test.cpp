/*
 * Tests the simulated ad services against a world stepped frame by frame. A load or a show is a
 * request whose answer comes later through a queue drained on the main thread, so the tests ask,
 * advance some frames and then compare what the callbacks recorded. Fills, outcomes and
 * reachability are set on the current network before the request they are meant to affect. A
 * Fixture must be loaded first, as the network belongs to its run.
 */
#include "packages/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "packages/ads/BannerView.h"
#include "packages/ads/FullScreenAd.h"
#include "packages/ads/PrimaryAds.h"
#include "packages/ads/VideoAds.h"

namespace {

using moxie::test::Fixture;
using pkg::ads::AdKind;
using pkg::ads::AdNetwork;
using pkg::ads::Fill;
using pkg::ads::FullScreenAd;
using pkg::ads::Outcome;

// What an ad's callbacks said, with the frame each arrived on and whether it ran on the main thread.
struct Journal {
    std::vector<std::string> lines;
    // Taken when the journal is built, so a Journal has to be created on the main thread for
    // off_main to mean anything.
    std::thread::id main = std::this_thread::get_id();
    bool off_main = false;
    void add(const std::string& what) {
        if (std::this_thread::get_id() != main) off_main = true;
        lines.push_back(what + "@" + std::to_string(host::World::current().frame()));
    }
};

// The callbacks hold j by reference, so the journal must outlive them; the outcomes test declares
// its journal before the ad for this reason. The text of a failed load is kept, that of a failed
// show is dropped.
std::shared_ptr<FullScreenAd> watched(AdKind kind, const std::string& unit, Journal& j) {
    auto ad = FullScreenAd::create(kind, unit);
    ad->on_loaded = [&j] { j.add("loaded"); };
    ad->on_failed_to_load = [&j](const std::string& e) { j.add("failed " + e); };
    ad->on_displayed = [&j] { j.add("displayed"); };
    ad->on_earned_reward = [&j] { j.add("earned"); };
    ad->on_failed_to_show = [&j](const std::string&) { j.add("show failed"); };
    ad->on_closed = [&j] { j.add("closed"); };
    return ad;
}

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override { fx.load(R"({"name": "S", "objects": []})"); }
    AdNetwork& net() { return AdNetwork::current(); }
    Fixture fx;
    Journal j;
};

TEST_F(AdNetworkTest, AnswersArriveOnTheMainThreadOnTheirSetFrame) {
    fx.frames(3);
    auto ad = watched(AdKind::Rewarded, "unit-r", j);
    ad->load();  // between frames 3 and 4
    fx.frames(1);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(net().pending(), 0u);  // handed over at frame 4, run at the start of frame 5
    fx.frames(1);
    EXPECT_EQ(j.lines, std::vector<std::string>{"loaded@5"});
    // Asked between frames 5 and 6, handed over at 6 and run at 7. The reward and the close then
    // follow one frame apart.
    ASSERT_TRUE(ad->show());
    fx.frames(4);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"loaded@5", "displayed@7", "earned@8", "closed@9"}));
    EXPECT_FALSE(j.off_main);
    ASSERT_EQ(net().shows().size(), 1u);
    EXPECT_EQ(net().shows()[0].unit, "unit-r");
    // The record carries the frame on which the ad was displayed, not the one on which show was
    // called.
    EXPECT_EQ(net().shows()[0].frame, 7);

    // Time stopped: the queue still drains.
    fx.world.set_time_scale(0.0f);
    auto b = watched(AdKind::Interstitial, "unit-i", j);
    // Asked after frame 9, handed over at 10 and run at 11: the same delay as with time running.
    b->load();
    fx.frames(2);
    EXPECT_EQ(j.lines.back(), "loaded@11");
}

TEST_F(AdNetworkTest, OutcomesAndFillsDecideWhatAShowAndALoadAnswer) {
    struct Case {
        const char* name;
        Outcome outcome;
        AdKind kind;
        std::vector<std::string> after_load;  // callbacks after the show, in order
    };
    // Earn pays out only for a kind that has a reward, so the interstitial just closes. A failed
    // show gives neither displayed nor closed.
    const Case cases[] = {
        {"earn a video", Outcome::Earn, AdKind::Rewarded, {"displayed", "earned", "closed"}},
        {"earn an interstitial", Outcome::Earn, AdKind::Interstitial, {"displayed", "closed"}},
        {"close early", Outcome::Close, AdKind::RewardedInterstitial, {"displayed", "closed"}},
        {"fail", Outcome::Fail, AdKind::Rewarded, {"show failed"}},
        {"never answer", Outcome::None, AdKind::Rewarded, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal cj;
        auto ad = watched(c.kind, "unit", cj);
        ad->load();
        fx.frames(2);
        // Queued for the ad's own kind before show is called, so that this show takes it.
        net().queue_outcome(c.outcome, c.kind);
        ASSERT_TRUE(ad->show());
        EXPECT_FALSE(ad->show());  // a loaded ad shows once
        fx.frames(5);
        std::vector<std::string> seen;
        // Starts at 1 to skip the "loaded" line, and cuts at '@' because the frame differs from
        // row to row. With Outcome::None nothing follows the load and the list stays empty.
        for (std::size_t i = 1; i < cj.lines.size(); ++i)
            seen.push_back(cj.lines[i].substr(0, cj.lines[i].find('@')));
        EXPECT_EQ(seen, c.after_load);
        EXPECT_FALSE(net().on_screen(c.kind));
    }

    net().set_fill("empty", Fill::Empty);
    net().set_fill("silent", Fill::Silent);
    auto empty = watched(AdKind::Interstitial, "empty", j);
    auto silent = watched(AdKind::Interstitial, "silent", j);
    empty->load();
    silent->load();
    fx.frames(10);
    // One line from two loads: Empty answers with a failure, while Silent does not answer and
    // leaves its ad loading even after ten frames.
    EXPECT_EQ(j.lines.size(), 1u);
    EXPECT_EQ(j.lines[0].substr(0, j.lines[0].find('@')), "failed No fill");
    EXPECT_TRUE(silent->is_loading());

    fx.world.app().internet_reachable = false;
    auto offline = watched(AdKind::Interstitial, "elsewhere", j);
    offline->load();
    fx.frames(2);
    EXPECT_EQ(j.lines.back().substr(0, j.lines.back().find('@')), "failed No network connection");
    // Five loads from the table plus empty, silent and offline make 8. Failed and unanswered loads
    // count, shows do not.
    EXPECT_EQ(net().requests().size(), 8u);
}

TEST_F(AdNetworkTest, ADestroyedOrDroppedAdHearsNothingMore) {
    auto ad = watched(AdKind::Rewarded, "unit", j);
    ad->load();
    fx.frames(2);
    ASSERT_TRUE(ad->show());
    // Two frames bring "displayed" and stop short of the reward, so the ad is destroyed in the
    // middle of its show.
    fx.frames(2);
    EXPECT_TRUE(net().on_screen(AdKind::Rewarded));
    // Takes the ad off the screen at once, without a frame in between, and the reward and close
    // still to come are not delivered.
    ad->destroy();
    EXPECT_FALSE(net().on_screen(AdKind::Rewarded));
    fx.frames(3);
    EXPECT_EQ(j.lines.size(), 2u);  // loaded, displayed

    auto gone = watched(AdKind::Interstitial, "unit", j);
    gone->load();
    // Lets go of the ad while its answer is still on the way; that answer must then reach no
    // callback.
    gone.reset();
    fx.frames(3);
    EXPECT_EQ(j.lines.size(), 2u);
}

TEST_F(AdNetworkTest, ABannerIsOnScreenWhileShownAndLoaded) {
    auto view = pkg::ads::BannerView::create("banner", pkg::ads::BannerSize::MediumRectangle,
                                             pkg::ads::AdPosition::BottomLeft);
    // Showing before loading puts nothing on screen yet. The banner appears by itself once the
    // load has been answered.
    view->show();
    view->load();
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));
    fx.frames(2);
    EXPECT_TRUE(net().on_screen(AdKind::MediumBanner));
    // A medium rectangle is tracked as its own kind, apart from ordinary banners.
    EXPECT_FALSE(net().on_screen(AdKind::Banner));
    view->hide();
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));
    // Hiding keeps the loaded banner, so it returns without a new load. This is the second
    // appearance counted below.
    view->show();
    view->destroy();
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));
    ASSERT_EQ(net().shows().size(), 2u);  // once per appearance
    EXPECT_EQ(net().shows()[1].kind, AdKind::MediumBanner);
}

TEST_F(AdNetworkTest, TheSecondaryServiceAnswersTheCallerThatAsked) {
    int loaded = 0;
    std::vector<std::string> first, second;
    pkg::ads::VideoAds::load("video", AdKind::Rewarded, {.on_loaded = [&](const std::string&) { ++loaded; }});
    fx.frames(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(pkg::ads::VideoAds::is_loaded("video"));
    // The callbacks refer to the caller's vector, not to a copy, so the vector must outlive the
    // show.
    auto listener = [](std::vector<std::string>& out) {
        return pkg::ads::VideoAds::ShowListener{
            .on_start = [&out](const std::string&) { out.push_back("start"); },
            .on_failure = [&out](const std::string&, const std::string& e) { out.push_back("failure " + e); },
            .on_complete = [&out](const std::string&,
                                  bool done) { out.push_back(done ? "completed" : "skipped"); }};
    };
    // Close ends the video before it is complete, which arrives as on_complete with done false and
    // is recorded as "skipped".
    net().queue_outcome(Outcome::Close);
    pkg::ads::VideoAds::show("video", listener(first));
    // The first show used up the load, so this one fails with NOT_READY. The failure goes to its
    // own listener and leaves the first caller's answers alone.
    pkg::ads::VideoAds::show("video", listener(second));  // no longer loaded
    fx.frames(4);
    EXPECT_EQ(first, (std::vector<std::string>{"start", "skipped"}));
    EXPECT_EQ(second, std::vector<std::string>{"failure NOT_READY"});
}

TEST_F(AdNetworkTest, ThePrimaryServiceReportsItsAdapters) {
    // Set before initialize so that the report includes it. An adapter that is not ready does not
    // keep the service from becoming initialized.
    net().set_adapter_ready("SecondaryAdapter", false);
    std::vector<std::string> seen;
    pkg::ads::PrimaryAds::initialize("app",
                                     [&](const std::vector<pkg::ads::PrimaryAds::AdapterStatus>& states) {
                                         for (const auto& s : states)
                                             seen.push_back(s.name + (s.ready ? " ready" : " not ready"));
                                     });
    EXPECT_FALSE(pkg::ads::PrimaryAds::initialized());
    fx.frames(2);
    EXPECT_TRUE(pkg::ads::PrimaryAds::initialized());
    EXPECT_EQ(seen, (std::vector<std::string>{"PrimaryAdapter ready", "SecondaryAdapter not ready"}));
}

TEST(AdNetworkRuns, AnAdKeptPastItsRunReachesNoOtherRunsService) {
    std::shared_ptr<FullScreenAd> kept;
    {
        Fixture old;
        old.load(R"({"name": "S", "objects": []})");
        kept = FullScreenAd::create(AdKind::Interstitial, "unit");
        kept->load();
        old.frames(2);
        ASSERT_TRUE(kept->is_loaded());
    }
    Fixture fx;
    fx.load(R"({"name": "S", "objects": []})");
    // The ad was loaded in the earlier run, but the service behind it has gone with that run, so
    // it can no longer show.
    EXPECT_FALSE(kept->show());
    kept->load();
    kept->destroy();
    // Null shows that none of the three calls on the old ad brought a network into the new run.
    EXPECT_EQ(AdNetwork::current_or_null(), nullptr);
}

// Run under ThreadSanitizer: every answer is posted by a thread running freely beside the main thread,
// which touches the game's state only from the queue.
TEST(AdThreads, FreeRunningAnswersReachTheMainThreadThroughTheQueue) {
    Fixture fx;
    fx.load(R"({"name": "S", "objects": []})");
    AdNetwork& net = AdNetwork::current();
    // Switched on before the first load, so that all the answers below come from free threads.
    net.set_free_running(true);
    const std::thread::id main = std::this_thread::get_id();
    int loaded = 0, earned = 0, closed = 0;
    bool off_main = false;
    std::vector<std::shared_ptr<FullScreenAd>> ads;
    for (int i = 0; i < 24; ++i) {
        auto ad = FullScreenAd::create(AdKind::Rewarded, "unit-" + std::to_string(i % 3));
        // The callback captures a plain pointer, because a shared_ptr to the ad inside its own
        // callback would form a cycle and never be freed. The ads vector keeps the ad alive
        // instead.
        FullScreenAd* raw = ad.get();
        ad->on_loaded = [&, raw] {
            off_main |= std::this_thread::get_id() != main;
            // The counters are plain ints, which is correct only while the callbacks run on the
            // main thread.
            ++loaded;
            raw->show();
        };
        ad->on_earned_reward = [&] {
            off_main |= std::this_thread::get_id() != main;
            ++earned;
        };
        ad->on_closed = [&] { ++closed; };
        ad->load();
        ads.push_back(std::move(ad));
    }
    // Free threads answer on no fixed frame, so this steps until all 24 ads have closed. The bound
    // of 20000 makes a lost answer fail the test instead of hanging it, and yielding gives the
    // other threads a chance to run.
    for (int frame = 0; frame < 20000 && closed < 24; ++frame) {
        fx.frames(1);
        if (closed < 24) std::this_thread::yield();
    }
    EXPECT_EQ(loaded, 24);
    EXPECT_EQ(earned, 24);
    EXPECT_EQ(closed, 24);
    EXPECT_FALSE(off_main);
    EXPECT_EQ(net.pending(), 0u);
}

}  // namespace
