/*
 * Checks which clip the sound router plays on which of its three sources in the Arena_1 scene, and
 * how its calls change volume, mute, loop and the enabled state. The host records each play;
 * plays() turns the record into "source:clip" strings and empties it, so a comparison sees only
 * what came since the last one. The sources keep their state from call to call: a death cue
 * switches the background off, and end music switches it on again, so the order of calls within a
 * test matters.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "host/Event.h"

namespace {

using game::SoundHandlerScript;
using moxie::test::GameFixture;

class SoundHandlerScriptTest : public GameFixture {
protected:
    void SetUp() override {
        // Comes before load_scene(), which finds Arena_1 by name in that data.
        use_bundled_data();
        load_scene("Arena_1");
        // Lets the scene start and make its own sounds, which the clear below then drops from the
        // record.
        fx.frames(1);
        host::audio().clear_plays();
    }
    // Dereferences the static instance without a check, so it may be used only once SetUp has
    // loaded the scene.
    SoundHandlerScript& router() { return *SoundHandlerScript::Insatnce.get(); }
    host::AudioSource& bg() { return *get<host::AudioSource>("/Sound/BG"); }
    host::AudioSource& fxs() { return *get<host::AudioSource>("/Sound/Fx"); }
    host::AudioSource& dance() { return *get<host::AudioSource>("/Sound/Dance"); }
    // The clips played since the last call, as "source-name:clip".
    std::vector<std::string> plays() {
        std::vector<std::string> out;
        for (const auto& p : host::audio().plays()) {
            // Keeps what follows the last slash, "/Sound/BG" giving "BG". A path without a slash
            // stays whole, because npos + 1 wraps to 0.
            const std::string src(p.source_path.substr(p.source_path.rfind('/') + 1));
            out.push_back(src + ":" + std::string(p.clip));
        }
        // Emptied only after the loop, which is still reading these records while it copies them
        // into strings.
        host::audio().clear_plays();
        return out;
    }
};

struct Cue {
    // Looked up by name at run time through host::call_op, so a renamed method fails in the test
    // and not in the build.
    const char* op;
    int arg;  // -1: no argument
    const char* source;
    const char* clip;  // exact, or a prefix ending in '_' for a random pick
};

TEST_F(SoundHandlerScriptTest, EveryNamedCuePlaysItsClipOnItsSource) {
    const Cue cues[] = {
        {"TriggerMMSelectionBG", -1, "BG", "arena_mmBG"},
        {"TriggerLWSelection", -1, "BG", "arena_LWSBG"},
        {"TriggerGameplay", 2, "BG", "arena_gameplayBG_2"},
        {"TriggerWinLoss", 1, "BG", "arena_missionCompleteFailedClips_1"},
        {"TriggerPlayerDeadSFX", -1, "Fx", "arena_playerDeadSound"},
        {"TriggerStoreSFX", -1, "Fx", "arena_btnStoreSFX"},
        {"TriggerLevelClickSFX", -1, "Fx", "arena_btnLevelClickSFX"},
        {"TriggerEnvSFX", -1, "Fx", "arena_btnEnvClickSFX"},
        {"TriggerBackSFX", -1, "Fx", "arena_btnBackSFX"},
        {"TriggerForwardSFX", -1, "Fx", "arena_btnForwardSFX"},
        {"TriggerCoinAdOnSFX", -1, "Fx", "arena_btnAddCoinSFX"},
        {"TriggerBtnYesSFX", -1, "Fx", "arena_btnYesSFX"},
        {"TriggerBtnNoSFX", -1, "Fx", "arena_btnNoSFX"},
        {"TriggerBtnNormalSFX", -1, "Fx", "arena_btnNormalSFX"},
        {"TriggerBtnPauseSfx", -1, "Fx", "arena_btnPause"},
        {"TriggerBtnAppearSFX", -1, "Fx", "arena_btnOkAppear"},
        {"BtnClickSFX", 2, "Fx", "arena_buttonClicks_2"},
        {"TriggerChangeSFX", 1, "Fx", "arena_changeSFX_1"},
        {"TriggerWindowApperSFX", -1, "Fx", "arena_apperingSFX_"},
        {"TriggerShowInventorySFX", -1, "Fx", "arena_showInventorySFX"},
        {"TriggerIronSightSFX", -1, "Fx", "arena_ironSightSFX"},
        {"TriggerDesDialogueSFX", -1, "Fx", "arena_desDialogueSFX"},
        {"TriggerTypingSFX", -1, "Fx", "arena_typingSFX"},
        {"TriggerPistolSFX", 1, "Fx", "arena_pistolReadySFX_1"},
        {"TriggerRifleSFX", 0, "Fx", "arena_RifleReadySFX_0"},
        {"TriggerSMGSFX", 1, "Fx", "arena_SMGReadySFX_1"},
        {"TriggerShotgunSFX", 0, "Fx", "arena_ShotgunReadySFX_0"},
        {"TriggerSniperSFX", 1, "Fx", "arena_SniperReadySFX_1"},
        {"TriggerRPGSFX", 0, "Fx", "arena_RPGReadySFX_0"},
        {"TriggerWeaponType", 4, "Fx", "arena_weaponType_4"},
        {"TriggerWeaponSelectionWeaponSFX", 7, "Fx", "arena_weaponFireSfx_7"},
        {"TriggerWeaponSwitchSFX", -1, "Fx", "arena_weaponSwitchSFX"},
        {"CoinsAdOnSFX", -1, "Fx", "arena_coinSFX"},
        {"TriggerStarSFX", -1, "Fx", "arena_starSFX"},
        {"TriggerTimerSFX", -1, "Fx", "arena_timerTik"},
        {"TriggerHeadShotSFX", -1, "Fx", "arena_headshotSFX"},
        {"TriggerDieSFX", -1, "Fx", "arena_dieSFX_"},
        {"TriggerFemaleDieSFX", -1, "Fx", "arena_femaleDieSFX_"},
        {"TriggerFemaleScreemingSFX", -1, "Fx", "arena_femaleScreamingSFX_"},
        {"TriggerMaleScreemingSFX", -1, "Fx", "arena_maleScreamingSFX_"},
        {"TriggerCarBlastSFX", -1, "Fx", "arena_carBlastSound"},
        {"TriggerGivingHit", -1, "Fx", "arena_hitEnemyMembersVO_"},
        {"TriggerGettingHit", -1, "Fx", "arena_hitCompanionMembersVO_"},
        {"TriggerReloadingVO", -1, "Fx", "arena_reloadingVO_"},
        {"TriggerGrenadeThrowVO", -1, "Fx", "arena_atGrenadeThrowVO_"},
        {"TriggerAtStartVO", -1, "Fx", "arena_atStartVO_"},
        {"TriggerTakingLeadVO", -1, "Fx", "arena_takingLeadVO_"},
        {"TriggerLosingLeadVO", -1, "Fx", "arena_losingLeadVO_"},
        {"TriggerMatchWinVO", -1, "Fx", "arena_matchWinVO_"},
        {"TriggerMatchLossVO", -1, "Fx", "arena_matchLossVO_"},
        {"TriggerWinSlam", -1, "Fx", "arena_tdmSlam"},
    };
    // All cues run against one router in table order, so whatever state one leaves behind is there
    // for the next.
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.op);
        // The player-death cue in the table disables the background source, so it is switched on
        // again before each cue.
        bg().set_enabled(true);
        std::vector<host::Value> args;
        // Zero is a real index, so only a negative value means a call with no arguments.
        if (c.arg >= 0) args.push_back(host::Value::of(c.arg));
        ASSERT_TRUE(host::call_op(router(), c.op, args));
        const auto p = plays();
        ASSERT_EQ(p.size(), 1u);
        const std::string want = std::string(c.source) + ":" + c.clip;
        // A random pick is matched by its beginning: "Fx:arena_dieSFX_" accepts any clip whose
        // name goes on from there, while a cue without the final underscore must match in full.
        if (want.back() == '_')
            EXPECT_EQ(p[0].rfind(want, 0), 0u) << p[0];
        else
            EXPECT_EQ(p[0], want);
    }
    // Tested apart from the table because it takes two arguments and a Cue holds one.
    router().SetDanceSFX(true, 2);
    EXPECT_EQ(plays(), std::vector<std::string>{"Dance:arena_danceSFX_2"});
}

TEST_F(SoundHandlerScriptTest, OutOfRangeOrMissingClipsChangeNothing) {
    router().TriggerGameplay(0);
    plays();
    const host::Clip* before = bg().clip;
    for (int bad : {-1, 3, 1000}) {
        router().TriggerGameplay(bad);
        // The clip lists differ in length, so valid-looking values are pushed further out: 3
        // becomes 5 and 1000 becomes 1002, while -1 stays as it is.
        router().TriggerWinLoss(bad + 2 * (bad >= 0));
        router().BtnClickSFX(bad);
        router().SetDanceSFX(true, bad);
        // This list is longer still, index 7 being valid in the table above, so 3 becomes 11.
        router().TriggerWeaponSelectionWeaponSFX(bad + 8 * (bad >= 0));
    }
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(bg().clip, before);
    EXPECT_TRUE(bg().is_playing());
    // A dance that starts lowers the background volume, so 0.5 here shows that the bad dance index
    // was refused before that step.
    EXPECT_FLOAT_EQ(bg().volume, 0.5f);

    router().headshotSFX = nullptr;
    // A headshot normally leaves this source at 0.5. With no clip to play, the volume must keep
    // the value set here.
    fxs().volume = 0.8f;
    router().TriggerHeadShotSFX();
    EXPECT_FLOAT_EQ(fxs().volume, 0.8f);
    router().playerDeadSound = nullptr;
    router().TriggerPlayerDeadSFX();
    // Without its clip the death cue must also skip disabling the background, or the music would
    // stop with nothing in its place.
    EXPECT_TRUE(bg().enabled());
    EXPECT_TRUE(plays().empty());
}

TEST_F(SoundHandlerScriptTest, EndMusicAfterDeathReenablesTheBackgroundAndCutsEffects) {
    router().TriggerGameplay(0);
    router().TriggerPlayerDeadSFX();
    EXPECT_FALSE(bg().enabled());
    // Starts an effect so that there is something for the end music to cut; without it the later
    // check on this source would prove nothing.
    router().TriggerReloadingVO();
    ASSERT_TRUE(fxs().is_playing());
    plays();
    router().TriggerWinLoss(0);
    EXPECT_TRUE(bg().enabled());
    EXPECT_TRUE(bg().is_playing());
    // End music plays once, unlike a background that loops.
    EXPECT_FALSE(bg().loop);
    EXPECT_FALSE(fxs().is_playing());
    EXPECT_EQ(plays(), std::vector<std::string>{"BG:arena_missionCompleteFailedClips_0"});
}

TEST_F(SoundHandlerScriptTest, HeadshotLeavesEffectsAtHalfVolume) {
    fxs().volume = 0.9f;
    router().TriggerHeadShotSFX();
    EXPECT_FLOAT_EQ(fxs().volume, 0.5f);
    // Read from the host's record and not through plays(), which drops the volume. The cue was
    // played at 1.0 although the source itself is left at 0.5.
    ASSERT_EQ(host::audio().plays().size(), 1u);
    EXPECT_FLOAT_EQ(host::audio().plays()[0].volume, 1.0f);
}

TEST_F(SoundHandlerScriptTest, DanceRampsOneStepPerFrameEvenWhilePaused) {
    router().TriggerGameplay(0);
    dance().volume = 0.1f;
    // With the scale at 0 a ramp based on scaled time would stand still; this one adds 0.0011 per
    // frame whatever the clock does.
    host::time::set_scale(0.0f);
    router().SetDanceSFX(true, 0);
    EXPECT_FLOAT_EQ(bg().volume, 0.15f);
    EXPECT_FALSE(dance().mute);
    fx.frames(10);
    EXPECT_NEAR(dance().volume, 0.1f + 10 * 0.0011f, 1e-5);
    // From 0.1 it takes 819 steps of 0.0011 to reach 1, and 910 frames have passed. The last step
    // may overshoot, so the volume ends between 1 and 1.0011.
    fx.frames(900);
    EXPECT_GE(dance().volume, 1.0f);
    EXPECT_LT(dance().volume, 1.0f + 0.0011f);

    // Stopping takes effect at once, with no ramp down. The dance volume returns to 0.1, where the
    // next ramp can begin, and the background rises from 0.15 to 0.3.
    router().SetDanceSFX(false, 0);
    EXPECT_TRUE(dance().mute);
    EXPECT_FLOAT_EQ(dance().volume, 0.1f);
    EXPECT_FLOAT_EQ(bg().volume, 0.3f);
}

TEST_F(SoundHandlerScriptTest, SecondRouterInASceneRemovesItself) {
    // Set to another value first, so that the -1 below can come only from the copy's start-up,
    // which runs during instantiate and before any frame.
    host::app::state().sleep_timeout = 30;
    host::instantiate(*find("/Sound"));
    EXPECT_EQ(host::app::state().sleep_timeout, -1);  // never sleep
    // The copy is gone only after a frame; the original must still be the registered instance and
    // the only router left.
    fx.frames(1);
    EXPECT_EQ(router().object().name(), "Sound");
    EXPECT_EQ(host::find_objects_of_type<SoundHandlerScript>().size(), 1u);
}

}  // namespace
