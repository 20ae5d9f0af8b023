/*
 * Runs the loading components in small scenes written as JSON and checks which scene ends up
 * active, what the progress text and bars show on the way and what is logged. SetUp adds a second
 * scene, Target, so that a request has somewhere to go; the name Nowhere is not added and serves
 * as the request that fails. A load completes on a later frame, so tests step time before they ask
 * scene(). The static scene name, the kept instance and the time scale belong to no single scene,
 * so tests set or compare them around the loads.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ads/Handler.h"
#include "game/audio_loading/ArenaSceneLoader.h"
#include "game/audio_loading/DontDestroyObjectScript.h"
#include "game/audio_loading/FakeLoadingScene.h"
#include "game/audio_loading/FakeLoadingScreen.h"
#include "game/audio_loading/LoadScene.h"
#include "game/audio_loading/Loading.h"
#include "game/audio_loading/SceneLoading.h"

namespace loaders_test {

// A façade that records the medium banner calls and never shows an ad.
class LoadersTestHandler : public game::Handler {
    HOST_COMPONENT(LoadersTestHandler, game::Handler)
public:
    // The position is recorded as well: a banner asked for in another corner gives a plain "show"
    // and fails the comparison.
    void ShowMediumBanner(game::AdPosition pos) override {
        calls.push_back(pos == game::AdPosition::BottomLeft ? "show bottom-left" : "show");
    }
    void HideMediumBannerEvent() override { calls.push_back("hide"); }
    // Kept in call order; the test clears it between rounds so that each round is compared from an
    // empty list.
    std::vector<std::string> calls;
};
// Registration is what lets a scene's JSON name this type as a component.
HOST_REGISTER(LoadersTestHandler) {}

using moxie::test::GameFixture;

constexpr const char* kTarget = R"({"name": "Target", "objects": [{"name": "Here"}]})";

class LoadersTest : public GameFixture {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on without
    // its target scene.
    void SetUp() override { ASSERT_TRUE(fx.world.add_scene_text("Target", kTarget)); }
    std::string scene() const { return host::active_scene_name(); }
};

TEST_F(LoadersTest, ArenaLoaderResetsThePauseAndFadesIn) {
    fx.load(R"({"name": "Start", "objects": [
      {"name": "Loader", "components": [{"type": "ArenaSceneLoader", "panel": "./Panel", "overlay": "./Overlay"}],
       "children": [{"name": "Panel"}, {"name": "Overlay", "components": [{"type": "Image"}]}]}]})");
    EXPECT_FALSE(find("/Loader/Panel")->shown_self());
    auto* overlay = get<host::Image>("/Loader/Overlay");
    EXPECT_FLOAT_EQ(overlay->color.a, 1.0f);
    fx.frames(15);  // a quarter second at 2 per second
    EXPECT_NEAR(overlay->color.a, 0.5f, 0.001f);
    // At 2 per second the fade is over after 30 frames. By frame 45 an unclamped value would be 1
    // - 1.5 = -0.5, so the exact 0 shows that it stops there.
    fx.frames(30);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);

    host::time::set_scale(0.0f);
    fx.frames(1);
    // The scale is reset even when the scene cannot be loaded: the clock runs again and the scene
    // stays.
    get<game::ArenaSceneLoader>("/Loader")->LoadLevel("Nowhere");
    fx.frames(1);
    EXPECT_EQ(scene(), "Start");
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);

    host::time::set_scale(0.0f);
    get<game::ArenaSceneLoader>("/Loader")->LoadLevel("Target");
    // Checked with no frame in between, so the reset must happen inside LoadLevel itself and not
    // once the new scene is up.
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    // Each line appears twice because LoadLevel ran twice; the failed request for Nowhere logs the
    // same five steps as the one for Target.
    for (const char* line : {"SceneLoad 1", "SceneLoad 2", "SceneLoad 3", "SceneLoad 4", "SceneLoad 5"})
        EXPECT_EQ(fx.log_count(line), 2u) << line;
    fx.frames(1);
    EXPECT_EQ(scene(), "Target");
}

TEST_F(LoadersTest, ProgressLoaderShowsPercentagesAndLetsTheSceneInLater) {
    fx.load(R"({"name": "Menu", "objects": [
      {"name": "Loader", "shown": false, "components": [{"type": "SceneLoading", "m_Text": "./Percent",
        "LoadingFiller": "./Bar"}],
       "children": [{"name": "Percent", "components": [{"type": "Text", "text": "0%"}]},
                    {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]}]},
      {"name": "Keep"}]})");
    auto* loader = fx.find("/Loader")->get_component<game::SceneLoading>();
    host::time::set_scale(0.0f);
    // The loader starts hidden, so the request has to show it first, and it lifts the pause in the
    // same call.
    loader->Load_Scene("Target");
    EXPECT_TRUE(find("/Loader")->shown_self());
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    // A second request during a load is logged and dropped. The count of one SceneName line at the
    // end of the test confirms that it started no load of its own.
    loader->Load_Scene("Target");
    EXPECT_TRUE(fx.logged("[game] SceneLoading: already loading, ignored Target"));
    fx.seconds(5.0);
    EXPECT_EQ(text("/Loader/Percent"), "0%");  // nothing read before the load starts
    std::vector<std::string> seen;
    // Samples the text after each frame and keeps only the changes. The limit of 200 frames makes
    // a load that never finishes fail the scene check instead of hanging the test.
    for (int i = 0; i < 200 && scene() == "Menu"; ++i) {
        fx.frames(1);
        // The scene may have changed during this frame, taking the Percent object with it, so this
        // has to be asked before the text is read.
        if (scene() != "Menu") break;
        if (seen.empty() || seen.back() != text("/Loader/Percent")) seen.push_back(text("/Loader/Percent"));
    }
    EXPECT_EQ(scene(), "Target");
    EXPECT_TRUE(fx.logged("SceneName: Target"));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "45%"), seen.end());
    ASSERT_FALSE(seen.empty());
    // The scene comes in right after 90%, so the text is not expected to reach 100%.
    EXPECT_EQ(seen.back(), "90%");
    EXPECT_EQ(fx.log_count("SceneName: Target"), 1u);
}

TEST_F(LoadersTest, ProgressLoaderGivenAnUnknownSceneStays) {
    fx.load(R"({"name": "Menu", "objects": [
      {"name": "Loader", "components": [{"type": "SceneLoading", "sceneName": "Nowhere", "splashScreenLoading": true}]}]})");
    // The splash flag makes the loader request its own scene without a call. Eight seconds is well
    // past the five-second wait, so the attempt has been made and has failed.
    fx.seconds(8.0);
    EXPECT_EQ(scene(), "Menu");
}

// A request whose load died (the loader hidden in its wait) or could not start (a name not in the build)
// leaves the loader free: the next request loads.
TEST_F(LoadersTest, ProgressLoaderTakesANewRequestAfterOneThatDiedOrFailed) {
    for (const char* first : {"hidden", "Nowhere"}) {
        SCOPED_TRACE(first);
        fx.load(R"({"name": "Menu", "objects": [
          {"name": "Loader", "shown": false, "components": [{"type": "SceneLoading", "m_Text": "./Percent"}],
           "children": [{"name": "Percent", "components": [{"type": "Text", "text": "0%"}]}]}]})");
        auto* loader = get<game::SceneLoading>("/Loader");
        // Taken as a baseline and compared after the second request, so lines already in the log
        // do not matter.
        const std::size_t ignored = fx.log_count("[game] SceneLoading: already loading, ignored Target");
        if (std::string(first) == "hidden") {
            loader->Load_Scene("Target");
            // Two seconds is still inside the five-second wait, so hiding the object here stops
            // the request before its load begins.
            fx.seconds(2.0);
            find("/Loader")->set_shown(false);
            EXPECT_FALSE(loader->loading());
        } else {
            loader->Load_Scene("Nowhere");
            fx.seconds(5.5);
            EXPECT_EQ(fx.log_count("[game] SceneLoading: cannot load Nowhere"), 1u);
            EXPECT_FALSE(loader->loading());
            EXPECT_FALSE(find("/Loader")->shown_self()) << "the loader gives the scene back";
            // A marker: if some part of the failed request were still running and writing
            // percentages, it would overwrite the dash within the next second.
            get<host::Text>("/Loader/Percent")->text = "-";
            fx.seconds(1.0);
            EXPECT_EQ(text("/Loader/Percent"), "-") << "nothing waits at 0%";
            EXPECT_EQ(fx.log_count("[game] SceneLoading: cannot load Nowhere"), 1u);
        }
        loader->Load_Scene("Target");
        EXPECT_EQ(fx.log_count("[game] SceneLoading: already loading, ignored Target"), ignored);
        // The new request waits its own five seconds from the start, and the rest leaves time for
        // the load.
        fx.seconds(8.0);
        EXPECT_EQ(scene(), "Target");
    }
}

// Showing a hidden splash loader for a request runs its enabled call, which must not ask for its own scene.
TEST_F(LoadersTest, SplashLoaderShownByARequestLoadsThatRequestOnly) {
    fx.load(R"({"name": "Menu", "objects": [
      {"name": "Loader", "shown": false, "components": [{"type": "SceneLoading", "sceneName": "Menu",
        "splashScreenLoading": true}]}]})");
    get<game::SceneLoading>("/Loader")->Load_Scene("Target");
    // The two missing log lines cover both orders: a self-made request for Menu would be logged as
    // ignored if it came second, or as loaded if it came first.
    EXPECT_FALSE(fx.logged("[game] SceneLoading: already loading, ignored Menu"));
    fx.seconds(8.0);
    EXPECT_EQ(scene(), "Target");
    EXPECT_EQ(fx.log_count("SceneName: Target"), 1u);
    EXPECT_FALSE(fx.logged("SceneName: Menu"));
}

TEST_F(LoadersTest, LoadingSceneWaitsForContinue) {
    // The name is static and is set before the scene loads, because the component takes its target
    // from there and not from a field in the JSON.
    game::LoadScene::SceneName = std::string("Target");
    fx.load(R"({"name": "Loading", "objects": [
      {"name": "UI", "components": [{"type": "LoadScene", "ProgressText": "./Progress", "loadingslider": "./Slider",
        "ContinueButton": "./Continue", "Loadingtext": "./Wait"}],
       "children": [{"name": "Progress", "components": [{"type": "Text"}]},
                    {"name": "Slider", "components": [{"type": "Slider"}]},
                    {"name": "Continue", "shown": false}, {"name": "Wait"}]}]})");
    fx.frames(16);
    EXPECT_FALSE(find("/UI/Continue")->shown_self());
    EXPECT_TRUE(find("/UI/Wait")->shown_self());
    EXPECT_EQ(text("/UI/Progress"), "50 %");
    fx.seconds(10.0);
    EXPECT_TRUE(find("/UI/Continue")->shown_self());
    EXPECT_FALSE(find("/UI/Wait")->shown_self());
    EXPECT_EQ(text("/UI/Progress"), "100 %");
    EXPECT_FLOAT_EQ(get<host::Slider>("/UI/Slider")->value(), 1.0f);
    // Progress is at 100 % and ten seconds have passed, yet the scene has not changed: the load is
    // held until ContinueLoadScene() lets it in.
    EXPECT_EQ(scene(), "Loading");
    get<game::LoadScene>("/UI")->ContinueLoadScene();
    fx.frames(2);
    EXPECT_EQ(scene(), "Target");
}

TEST_F(LoadersTest, LoadingSceneWithoutATargetStays) {
    for (const char* name : {"", "Nowhere"}) {
        // Written anew in each round, since a static name left by an earlier round or test would
        // otherwise still be in force.
        game::LoadScene::SceneName = std::string(name);
        fx.load(R"({"name": "Loading", "objects": [
          {"name": "UI", "components": [{"type": "LoadScene", "ContinueButton": "./Continue"}],
           "children": [{"name": "Continue", "shown": false}]}]})");
        fx.seconds(3.0);
        EXPECT_FALSE(find("/UI/Continue")->shown_self()) << name;
        EXPECT_EQ(scene(), "Loading");
        EXPECT_TRUE(fx.logged(std::string("[game] LoadScene: no scene to load \"") + name + "\""));
    }
}

TEST_F(LoadersTest, FakeScreenRunsItsBarEachTimeItIsShown) {
    fx.load(R"({"name": "Career", "objects": [
      {"name": "Ads", "components": [{"type": "LoadersTestHandler"}]},
      {"name": "Fake", "components": [{"type": "FakeLoadingScreen", "filBar": "./Bar", "Screen": "/Next"}],
       "children": [{"name": "Bar", "components": [{"type": "Image"}]}]},
      {"name": "Next", "shown": false}]})");
    auto* ads = get<LoadersTestHandler>("/Ads");
    // The second round shows the screen again after it has hidden itself, so the bar and the
    // banner must start over each time and not just on the first load.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ads->calls, std::vector<std::string>{"show bottom-left"});
        EXPECT_FLOAT_EQ(get<host::Image>("/Fake/Bar")->fill_amount(), 0.0f);
        // The checks fall at 4.2 s, 4.35 s and 5.05 s: the banner is still up at the first, gone
        // at the second with the next screen not yet shown, and the screens have changed places by
        // the third.
        fx.seconds(4.2);
        EXPECT_EQ(ads->calls.size(), 1u);
        fx.seconds(0.15);
        EXPECT_EQ(ads->calls.back(), "hide");
        EXPECT_FALSE(find("/Next")->shown_self());
        fx.seconds(0.7);
        EXPECT_TRUE(find("/Next")->shown_self());
        EXPECT_FALSE(find("/Fake")->shown_self());
        find("/Next")->set_shown(false);
        // The list is cleared before the screen is shown again, because showing it records the
        // banner call at once; in the other order the next round would find an empty list.
        ads->calls.clear();
        find("/Fake")->set_shown(true);
    }
}

TEST_F(LoadersTest, FakeSceneLoaderLoadsAfterFiveSecondsWithoutAnAdFacade) {
    // No ad handler is placed in this scene, so the loader has to keep its timing without one.
    fx.load(R"({"name": "Stunt", "objects": [
      {"name": "Fake", "components": [{"type": "FakeLoadingScene", "sceneName": "Target"}]},
      {"name": "Bar", "components": [{"type": "Loading", "loadingImage": "/Slider"}]},
      {"name": "Slider", "components": [{"type": "Slider", "value": 0.7}]}]})");
    fx.frames(1);
    EXPECT_NEAR(get<host::Slider>("/Slider")->value(), 0.11f / 60.0f, 1e-4);  // reset from 0.7, then one step
    fx.seconds(2.0);
    // At 0.11 per second, two seconds bring the slider to 0.22.
    EXPECT_NEAR(get<host::Slider>("/Slider")->value(), 0.22f, 0.01f);
    // This makes about 4.82 s in all, just short of five; the 0.3 s that follows takes it to about
    // 5.12 s.
    fx.seconds(2.8);
    EXPECT_EQ(scene(), "Stunt");
    fx.seconds(0.3);
    EXPECT_EQ(scene(), "Target");
}

TEST_F(LoadersTest, FirstKeptObjectWins) {
    const char* scene_json = R"({"name": "Keep", "objects": [
      {"name": "Keeper", "components": [{"type": "DontDestroyObjectScript"}]}]})";
    fx.load(scene_json);
    // Kept as a plain pointer for an identity check: after two more loads the instance must be
    // this very object, not an equal copy.
    game::DontDestroyObjectScript* first = game::DontDestroyObjectScript::Instance.get();
    fx.load(kTarget);
    // Loading the scene again creates a second keeper beside the one that survived. The frame
    // after it gives that duplicate time to go before the count.
    fx.load(scene_json);
    fx.frames(1);
    EXPECT_EQ(game::DontDestroyObjectScript::Instance.get(), first);
    EXPECT_EQ(host::find_objects_of_type<game::DontDestroyObjectScript>().size(), 1u);
}

}  // namespace loaders_test
