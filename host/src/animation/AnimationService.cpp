#include "host/Object.h"
#include "host/animation.h"

namespace host {

AnimationService& animation() {
    return World::current().ensure_service<AnimationService>();
}

void AnimationService::record(const ParticleSystem& p) {
    particle_plays_.push_back(ParticlePlay{p.object().path(), p.last_play_position(), p.world().frame()});
}

namespace {
// By index: a component made by an event during the walk joins its list without invalidating it.
template <typename T>
void advance_all(std::vector<Ref<T>>& list, double dt) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
        if (T* c = list[i].get()) c->advance(dt);
}
}  // namespace

void AnimationService::after_frame(double dt, double) {
    advance_all(animators_, dt);
    advance_all(legacy_, dt);
    advance_all(particles_, dt);
}

}  // namespace host
