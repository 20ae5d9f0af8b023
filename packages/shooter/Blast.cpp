/*
 * Deals area damage in two passes: colliders in the sphere are first reduced to a list of distinct
 * live characters, then those are hurt one by one.
 */
#include "packages/shooter/Blast.h"

#include <algorithm>
#include <vector>

#include "host/physics.h"
#include "packages/shooter/HealthController.h"

namespace pkg::shooter {

int blast(const host::Object& source, host::Vec3 centre, float radius, int damage, int shoot_by_id,
          int shooter_id, const HealthController* spared, std::span<const std::string> hurts) {
    // The negated test also turns away a radius that is not a number.
    if (!(radius > 0.0f) || damage <= 0) return 0;
    std::vector<host::Collider*> hits;
    host::physics().overlap_sphere(centre, radius, host::all_layers, hits);
    // Gathered first: a death can remove objects and colliders while the damage is dealt.
    std::vector<host::Ref<HealthController>> victims;
    for (host::Collider* c : hits) {
        auto* hc = c->object().get_component_in_parent<HealthController>();
        if (!hc || hc == spared || hc->is_dead() || &hc->object() == &source) continue;
        if (!hurts.empty() && std::find(hurts.begin(), hurts.end(), hc->object().tag()) == hurts.end())
            continue;
        // A character with several colliders in the sphere, say body and head, is entered once.
        if (std::none_of(victims.begin(), victims.end(), [hc](const auto& v) { return v.get() == hc; }))
            victims.emplace_back(hc);
    }
    int hurt = 0;
    for (const auto& v : victims) {
        HealthController* hc = v.get();
        // An earlier victim's death may have removed or killed this one, so it is checked again
        // and not counted.
        if (!hc || hc->is_dead()) continue;
        // The shooter's identity goes in first, so it is already there if the damage kills.
        hc->shootByID = shoot_by_id;
        hc->shooterID = shooter_id;
        hc->take_damage(damage);
        ++hurt;
    }
    return hurt;
}

}  // namespace pkg::shooter
