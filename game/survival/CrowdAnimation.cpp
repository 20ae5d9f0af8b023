/*
 * Starts an endless sequence on enable that writes the next frame into the material, then waits. A
 * missing material is reported, while an empty frame list starts nothing.
 */
#include "game/survival/CrowdAnimation.h"

#include "game/common/refuse.h"
#include "host/animation.h"

namespace game {

HOST_REGISTER(CrowdAnimation) {
    r.field<&CrowdAnimation::crowdMaterial>("crowdMaterial");
    r.field<&CrowdAnimation::crowdTexture>("crowdTexture");
}

const host::Picture* CrowdAnimation::main_texture() const {
    return crowdMaterial ? host::texture(*crowdMaterial, "_MainTex") : nullptr;
}

void CrowdAnimation::on_enable() {
    if (crowdTexture.empty()) return;
    if (!crowdMaterial) {
        refuse("CrowdAnimation: no crowdMaterial; the billboard shows no frames");
        return;
    }
    start_sequence(Animate());
}

host::Sequence CrowdAnimation::Animate() {
    for (std::size_t i = 0;; ++i) {
        // Tested on every pass, as the list could be emptied during a wait and the modulo needs a
        // size above zero.
        if (!crowdMaterial || crowdTexture.empty()) co_return;
        host::set_texture(*crowdMaterial, "_MainTex", crowdTexture[i % crowdTexture.size()]);
        ++framesShown_;
        co_await host::wait(0.16);
    }
}

}  // namespace game
