#include "game/survival/CrowdAnimation.h"

namespace game {

HOST_REGISTER(CrowdAnimation) {
    r.field<&CrowdAnimation::crowdMaterial>("crowdMaterial");
    r.field<&CrowdAnimation::crowdTexture>("crowdTexture");
}

void CrowdAnimation::on_enable() {
    if (!crowdTexture.empty()) start_sequence(Animate());
}

host::Sequence CrowdAnimation::Animate() {
    for (std::size_t i = 0;; ++i) {
        if (crowdTexture.empty()) co_return;
        mainTexture_ = crowdTexture[i % crowdTexture.size()];
        ++framesShown_;
        co_await host::wait(0.16);
    }
}

}  // namespace game
