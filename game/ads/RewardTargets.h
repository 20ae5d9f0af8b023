#pragma once

namespace game {

// Where the older reward dispatcher (AdCalls::RewardUser) sends the rewards that belong to other
// subsystems. Each subsystem installs its own when it is linked (the city director its grenade count and
// reward panel, the arena its med-kit handler, the city's health pop-up the player's health), and a hook
// does nothing when its target is not in the scene. A reward step with no hook installed is skipped.
struct RewardTargets {
    static inline void (*AddGrenadeCount)() = nullptr;     // the city director's AddGrenadeCount
    static inline void (*HideRewardPanel)() = nullptr;     // hides the city director's rewardPannel
    static inline void (*AddMedKit)() = nullptr;           // AddHealth of the med-kit handler
    static inline void (*AddPlayerHealth)(int) = nullptr;  // through the health pop-up's health controller
};

}  // namespace game
