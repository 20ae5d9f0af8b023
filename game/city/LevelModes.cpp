/*
 * Reacts to the player or the player's car entering a trigger volume, according to the volume's
 * SelectGameMode. The player's entry shows the ATM hint, starts the fade that ends with the player
 * at another spot, or opens the boss meeting; the car's entry brakes it in a carStop volume and
 * makes the vehicle hub leave. GameManager supplies the fade and the player, LevelsDesign the
 * mission objects, and both are looked up when needed and tested for null.
 */
#include "game/city/LevelModes.h"

#include "game/city/BankBranches.h"
#include "game/city/GameManager.h"
#include "game/city/LevelsDesign.h"
#include "game/city/city_common.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/log.h"
#include "host/physics.h"
#include "packages/vehicle/ControlHub.h"

namespace game {

host::ClassSlot<LevelModes> LevelModes::instance;

HOST_REGISTER(PlayerPosForEnterExit) {
    r.field<&PlayerPosForEnterExit::playerPos>("playerPos");
}

HOST_REGISTER(LevelModes) {
    r.field<&LevelModes::LDscript>("LDscript");
    r.slot<&LevelModes::instance>("instance");
    r.field<&LevelModes::AddPlayerPos>("AddPlayerPos");
    r.field<&LevelModes::SelectGameMode>("SelectGameMode");
    r.state<&LevelModes::isATMInstruct>("isATMInstruct");
    r.state<&LevelModes::isBossLevel>("isBossLevel");
    r.state<&LevelModes::ModeLevel>("ModeLevel");
    r.op<&LevelModes::CheckStatus>("CheckStatus");
    r.op<&LevelModes::CutsceneLaptop>("CutsceneLaptop");
}

void LevelModes::on_first_frame() {
    instance = this;
}

LevelsDesign* LevelModes::script() const {
    return host::shared(LDscript, LevelsDesign::instance);
}

namespace {
void show_fade(GameManager& gm, std::string_view state) {
    if (host::Animator* a = gm.FadingImageAnim.get()) {
        a->object().set_shown(true);
        a->play(state);
    }
}
}  // namespace

void LevelModes::on_trigger_enter(host::Collider& other) {
    // The steps below call into other scripts, which may remove the collider or this component.
    // These references let the code notice that before it goes on to the car part.
    host::Ref<host::Collider> collider(&other);
    host::Ref<LevelModes> self(this);
    if (other.object().compare_tag("Player")) {
        GameManager* gm = host::shared(GameManager::instance);
        LevelsDesign* ld = script();
        switch (SelectGameMode) {
            case GameMode::ATM:
                if (ld && ld->AtmHackObjects.ATM_Instruction && !isATMInstruct)
                    ld->AtmHackObjects.ATM_Instruction->set_shown(true);
                break;
            case GameMode::PlayerExit_In:
                if (gm) show_fade(*gm, "ImageFadeIn");
                CheckStatus(collider);
                break;
            case GameMode::bossLevel:
                ModeLevel = "bossLevel";
                if (isBossLevel) break;
                host::log(host::cat("  levelMode:  ", "bossLevel"));
                // The volume entered remembers the meeting itself, so that entering it again (while another
                // volume holds the slot) does not replay the intro.
                isBossLevel = true;
                if (gm) show_fade(*gm, "ImageFadeIn");
                if (ld) {
                    set_shown(ld->bossLevelObjects.Indication, false);
                    ld->Status(collider, "bossLevel");
                }
                break;
            default:
                break;
        }
    }
    if (!self || !collider) return;
    if (collider->object().compare_tag("PlayerCar")) {
        if (SelectGameMode == GameMode::carStop) {
            ModeLevel = "carStop";
            // Several colliders of one car in one step: the stop runs once until its brake is released.
            if (!braking_ || host::time::now() >= brake_until_) {
                braking_ = true;
                // Entry at 20 seconds shuts out further colliders until 25; a collider that enters
                // at 25 or later runs the stop again.
                brake_until_ = host::time::now() + 5.0f;
                if (host::Rigidbody* body = collider->attached_body()) body->drag = 1500.0f;
                // The hook may be unset, so it is tested before the call. It belongs to mode 3 and
                // runs ahead of Status.
                if (GameManager::ModeID() == 3 && BankBranches::LaptopAtDoor) BankBranches::LaptopAtDoor();
                // The collider is tested once more because the hook just called may have removed
                // it.
                if (LevelsDesign* ld = script(); ld && collider) ld->Status(collider, "carStop");
            }
        }
        // Stands outside the carStop test, so a car collider makes the hub leave in a volume of
        // any mode, also while the brake still holds.
        if (pkg::vehicle::ControlHub* hub = host::shared(pkg::vehicle::ControlHub::instance)) hub->leave();
    }
}

void LevelModes::on_trigger_exit(host::Collider& other) {
    // Only the ATM volume has something to take back when the player walks out: its hint.
    if (SelectGameMode != GameMode::ATM || !other.object().compare_tag("Player")) return;
    if (LevelsDesign* ld = script()) set_shown(ld->AtmHackObjects.ATM_Instruction, false);
}

void LevelModes::CheckStatus(host::Ref<host::Collider> other) {
    start_sequence(CheckStatusSeq(std::move(other)));
}

// Second half of the PlayerExit_In passage. on_trigger_enter has started the fade-in; 2 seconds
// later this starts the fade-out and moves the player in the same step.
host::Sequence LevelModes::CheckStatusSeq(host::Ref<host::Collider> other) {
    (void)other;
    co_await host::wait(2.0);
    // Looked up after the wait, because a director found before it might be gone by now.
    GameManager* gm = host::shared(GameManager::instance);
    if (!gm) {
        refuse("LevelModes: no city director for the exit-and-enter fade");
        co_return;
    }
    set_shown(gm->bangDialogueAlert, true);
    if (host::Animator* a = gm->FadingImageAnim.get()) a->play("ImageFadeOut");
    if (PlayerPosForEnterExit* p = AddPlayerPos.get()) move_to_spot(gm->_Player, p->playerPos);
}

// Runs the same hook as the car stop, but without the test for mode 3.
void LevelModes::CutsceneLaptop() {
    if (BankBranches::LaptopAtDoor) BankBranches::LaptopAtDoor();
}

}  // namespace game
