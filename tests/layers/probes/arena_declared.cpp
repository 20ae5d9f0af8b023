// The arena including every layer it declares: this must compile.
#include "game/ads/AdsWrapperScript.h"
#include "game/arena/GameManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/profile/MMStatsHolder.h"
#include "host/World.h"
#include "packages/combat_text/CombatText.h"
#include "packages/shooter/HealthController.h"

int layer_probe_arena_declared() {
    return game::MMStatsHolder::Instance ? 1 : 0;
}
