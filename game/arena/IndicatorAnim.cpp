/*
 * Derives the texture offset from the clock instead of adding to it: at a scrollSpeed of -0.5 it
 * stands at -1.0 after 2 seconds.
 */
#include "game/arena/IndicatorAnim.h"

#include "host/World.h"
#include "host/animation.h"

namespace game {

HOST_REGISTER(IndicatorAnim) {
    r.field<&IndicatorAnim::scrollSpeed>("scrollSpeed");
}

void IndicatorAnim::on_frame() {
    if (auto* r = object().get_component<host::Renderer>())
        r->set_texture_offset("_MainTex", host::Vec2{0.0f, host::time::now() * scrollSpeed});
}

}  // namespace game
