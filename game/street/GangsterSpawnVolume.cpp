/*
 * Creates a group of gangsters, and optionally a boss, the first time the player enters, then
 * hides the volume.
 */
#include "game/street/GangsterSpawnVolume.h"

#include <algorithm>

#include "host/World.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(GangsterSpawnVolume) {
    r.field<&GangsterSpawnVolume::pos>("pos");
    r.field<&GangsterSpawnVolume::Gangsters>("Gangsters");
    r.field<&GangsterSpawnVolume::Boos>("Boos");
    r.field<&GangsterSpawnVolume::BoosPos>("BoosPos");
    r.field<&GangsterSpawnVolume::isboss>("isboss");
    r.state<&GangsterSpawnVolume::spawned_>("spawned");
}

void GangsterSpawnVolume::on_trigger_enter(host::Collider& other) {
    // Two of the player's colliders can come in within one step: one group all the same.
    if (spawned_ || !other.object().compare_tag("Player")) return;
    spawned_ = true;
    // The shorter list sets the count, keeping both indexes valid: 5 spots and 3 templates give 3
    // gangsters.
    const std::size_t n = std::min(pos.size(), Gangsters.size());
    for (std::size_t i = 0; i < n; ++i) {
        const host::Object* spot = pos[i].get();
        // An empty spot skips only its own gangster; later pairs keep their index.
        if (!spot) continue;
        host::instantiate(Gangsters[i], spot->transform().position(), spot->transform().rotation());
    }
    // Independent of the lists above, so a boss can come without a group.
    if (isboss)
        if (const host::Object* spot = BoosPos.get())
            host::instantiate(Boos, spot->transform().position(), spot->transform().rotation());
    object().set_shown(false);
}

}  // namespace game
