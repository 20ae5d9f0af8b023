/*
 * Keeps the playing flag and clock of a particle effect; no particles are simulated here. play
 * starts or restarts it and reports that to the AnimationService, advance ends a run that does not
 * loop once its duration has passed, and disabling stops it. is_playing_readout_ has to follow
 * each change of playing_.
 */
#include "host/Object.h"
#include "host/animation.h"

namespace host {

HOST_REGISTER(ParticleSystem) {
    r.field<&ParticleSystem::play_on_awake>("playOnAwake");
    r.field<&ParticleSystem::duration>("duration").range(0, 1e7);
    r.field<&ParticleSystem::loop>("loop");
    r.state<ParticleSystem::is_playing_member()>("isPlaying").copied().instead("playOnAwake");
    r.op<&ParticleSystem::play>("Play");
    r.op<&ParticleSystem::stop>("Stop");
}

void ParticleSystem::on_create() {
    world().ensure_service<AnimationService>().add(*this);
    // Sets the read-out from this instance's own flag, whatever it held before.
    is_playing_readout_ = playing_;
}

void ParticleSystem::on_enable() {
    if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
    stop();
}

void ParticleSystem::play() {
    if (!is_active() || removed() || object().pending_removal()) return;
    playing_ = true;
    time_ = 0.0;
    ++plays_;
    is_playing_readout_ = true;
    last_position_ = transform().position();
    world().ensure_service<AnimationService>().record(*this);
}

void ParticleSystem::stop() {
    playing_ = false;
    is_playing_readout_ = false;
    time_ = 0.0;
}

void ParticleSystem::advance(double dt) {
    if (!playing_ || !is_active()) return;
    time_ += dt;
    // A looping effect lets time_ grow past duration without wrapping.
    if (!loop && time_ >= static_cast<double>(duration)) playing_ = is_playing_readout_ = false;
}

}  // namespace host
