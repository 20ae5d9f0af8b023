/*
 * Turns deaths and blasts in the city into sounds, a rising police alert and spawned objects.
 * killCivilian and killPolice both go through wanted, which raises the kill total on the shared
 * GameManager and looks up its step in wanted_step. The flags handled_ and blasted_ let a death
 * and a blast count once per object.
 */
#include "game/vehicles/BlastCarAndKillCivilians.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/city/GameManager.h"
#include "game/common/checked.h"
#include "game/vehicles/CreateAI.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(BlastCarAndKillCivilians) {
    r.field<&BlastCarAndKillCivilians::carDestroyerObject>("carDestroyerObject");
    r.field<&BlastCarAndKillCivilians::civilianKillObject>("civilianKillObject");
    r.state<&BlastCarAndKillCivilians::policeCount>("policeCount");
    r.field<&BlastCarAndKillCivilians::isHuman>("isHuman");
    r.field<&BlastCarAndKillCivilians::isPolice>("isPolice");
    r.field<&BlastCarAndKillCivilians::isfemale>("isfemale");
    r.state<&BlastCarAndKillCivilians::handled_>("handled");
    r.op<&BlastCarAndKillCivilians::killCivilian>("killCivilian");
    r.op<&BlastCarAndKillCivilians::killPolice>("killPolice");
    r.op<&BlastCarAndKillCivilians::CarDamage>("CarDamage");
    r.op<&BlastCarAndKillCivilians::TauntToPlayer>("TauntToPlayer");
    r.op<&BlastCarAndKillCivilians::SpwanPoliceAI>("SpwanPoliceAI");
}

// Totals 1, 3, 7 and 9 light stars 0 to 3 and send 1 to 4 cars. From 10 on, each kill gives star 3
// and one car. The totals between, such as 2 or 8, give star -1 and no cars.
WantedStep wanted_step(int kills) {
    switch (kills) {
        case 1:
            return {0, 1};
        case 3:
            return {1, 2};
        case 7:
            return {2, 3};
        case 9:
            return {3, 4};
        default:
            return kills >= 10 ? WantedStep{3, 1} : WantedStep{};
    }
}

namespace {
SoundHandlerScript* router() {
    return host::shared(SoundHandlerScript::Insatnce);
}
}  // namespace

void BlastCarAndKillCivilians::on_first_frame() {
    if (isPolice) start_sequence(DetachSeq());
}

// One second after its first frame an officer leaves its parent, so it no longer moves along with
// it.
host::Sequence BlastCarAndKillCivilians::DetachSeq() {
    co_await host::wait(1.0);
    object().set_parent(nullptr);
}

int BlastCarAndKillCivilians::wanted() {
    // Set before the manager is looked up, so the death is used up even when there is no
    // GameManager to count it.
    handled_ = true;
    GameManager* gm = host::shared(GameManager::instance);
    if (!gm) return 0;
    const int n = ++gm->totalKilledCivilian;
    const WantedStep step = wanted_step(n);
    if (step.star < 0) return 0;
    if (host::Image* star = object_at(gm->policeAlertStar, step.star, "BlastCarAndKillCivilians: no star"))
        star->picture = gm->policeAlertStarBlinked;
    policeCount = step.police;
    if (CreateAI* spawner = host::shared(CreateAI::insatnce)) spawner->ResetPoliceNodes();
    return step.police;
}

void BlastCarAndKillCivilians::killCivilian() {
    // A death reported twice (a second hit on the body, two bound events) counts once.
    if (handled_) return;
    if (SoundHandlerScript* s = router()) isfemale ? s->TriggerFemaleDieSFX() : s->TriggerDieSFX();
    // Cars only at a star step: a kill between the steps sends none, whatever an earlier step left.
    const int send = wanted();
    // One call per car: the third kill makes two calls, the fourth none.
    if (CreateAI* spawner = host::shared(CreateAI::insatnce))
        for (int k = 0; k < send; ++k) spawner->SpwanPoliceCar(1);
    const host::Vec3 at = transform().position();
    object().set_shown(false);
    // One template is picked at random; an empty list leaves nothing in the civilian's place.
    if (!civilianKillObject.empty()) {
        const auto k =
            static_cast<std::size_t>(host::random::range(0, static_cast<int>(civilianKillObject.size())));
        host::instantiate(civilianKillObject[k], at, host::Quat{});
    }
    // The hidden object lives on for 10 seconds, and handled_ turns away reports that still reach
    // it.
    host::remove(&object(), 10.0);
}

// The count that wanted returns is dropped, so an officer's death raises the alert but sends no
// cars.
void BlastCarAndKillCivilians::killPolice() {
    if (!handled_) wanted();
}

void BlastCarAndKillCivilians::CarDamage() {
    if (blasted_) return;
    blasted_ = true;
    object().set_shown(false);
    if (SoundHandlerScript* s = router()) s->TriggerCarBlastSFX();
    // The wreck takes the car's rotation and starts one unit above its position.
    host::instantiate(carDestroyerObject, transform().position() + host::Vec3{0.0f, 1.0f, 0.0f},
                      transform().rotation());
}

void BlastCarAndKillCivilians::TauntToPlayer() {
    if (SoundHandlerScript* s = router()) s->TriggerGivingHit();
}

void BlastCarAndKillCivilians::SpwanPoliceAI() {
    ActivatePolice* police = host::shared(ActivatePolice::instance);
    if (!police || !police->policeCar) return;
    const host::Object* p = police->player.get();
    if (!p) return;
    const float r = police->SpwanRadius;
    // The two offsets are drawn separately, so the area is a square: a radius of 10 allows about
    // 14 units at a corner. The height is the player's.
    const host::Vec3 at =
        p->transform().position() + host::Vec3{host::random::range(-r, r), 0.0f, host::random::range(-r, r)};
    host::instantiate(police->policeCar, at, host::Quat{});
}

}  // namespace game
