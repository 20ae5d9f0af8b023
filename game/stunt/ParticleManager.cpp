/*
 * Lines up the ending cut scene with its spot when enabled, and plays effects at a position the
 * caller gives. The first frame publishes the instance through which PlayerDetection finds the
 * effect objects.
 */
#include "game/stunt/ParticleManager.h"

#include "host/animation.h"
#include "host/audio.h"

namespace game {

host::ClassSlot<ParticleManager> ParticleManager::instance;

HOST_REGISTER(ParticleManager) {
    r.slot<&ParticleManager::instance>("instance");
    r.field<&ParticleManager::LevelParticles>("LevelParticles");
    r.field<&ParticleManager::CoinParticles>("CoinParticles");
    r.field<&ParticleManager::checkpointparticles>("checkpointparticles");
    r.field<&ParticleManager::endingScenePosition>("endingScenePosition");
    r.field<&ParticleManager::endingCutScene>("endingCutScene");
}

// One effect object is moved and reused for each play, so two quick calls share it. Its rotation
// stays as it was, and an unset effect is skipped.
void ParticleManager::PlayAt(const host::Ref<host::Object>& effect, const host::Object& spot) {
    host::Object* e = effect.get();
    if (!e) return;
    e->transform().set_position(spot.transform().position());
    if (auto* p = e->get_component<host::ParticleSystem>()) p->play();
    if (auto* s = e->get_component<host::AudioSource>()) s->play();
}

void ParticleManager::on_enable() {
    host::Object* spot = endingScenePosition.get();
    host::Object* scene = endingCutScene.get();
    if (!spot || !scene) return;
    scene->transform().set_position(spot->transform().position());
    scene->transform().set_rotation(spot->transform().rotation());
    // The scale is copied as a local value, so the sizes match only if both parents have the same
    // scale.
    scene->transform().set_local_scale(spot->transform().local_scale());
}

void ParticleManager::on_first_frame() {
    instance = this;
}

}  // namespace game
