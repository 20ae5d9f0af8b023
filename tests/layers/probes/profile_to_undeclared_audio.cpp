// The profile subsystem reaching up to the sound router (the back-edge it once had).
#include "game/audio_loading/SoundHandlerScript.h"
