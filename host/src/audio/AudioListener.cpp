/*
 * Forwards volume and pause to the current world's AudioService; volume is stored as given but
 * read clamped.
 */
#include "host/audio.h"

namespace host {

HOST_REGISTER(AudioListener) {}

float AudioListener::volume() {
    return audio().master();
}
void AudioListener::set_volume(float v) {
    audio().master_volume = v;
}
bool AudioListener::paused() {
    return audio().pause;
}
void AudioListener::set_paused(bool p) {
    audio().pause = p;
}

}  // namespace host
