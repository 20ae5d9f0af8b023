/*
 * Sets a slider to zero on the first frame and then advances it by frame time, tied to no actual
 * load.
 */
#include "game/audio_loading/Loading.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(Loading) {
    r.field<&Loading::loadingImage>("loadingImage");
}

void Loading::on_first_frame() {
    if (host::Slider* s = loadingImage.get()) s->set_value(0.0f);
}

void Loading::on_frame() {
    if (host::Slider* s = loadingImage.get()) s->set_value(s->value() + host::time::delta() * 0.11f);
}

}  // namespace game
