/*
 * Describes a hit's fields to the registry and delivers hits, health first, so a damage receiver
 * is called after the health controller has taken its damage.
 */
#include "packages/shooter/DamageInfo.h"

#include <vector>

#include "packages/shooter/HealthController.h"

namespace pkg::shooter {

HOST_RECORD(DamageInfo) {
    r.field<&DamageInfo::damage>("damage").range(0, 1000000000);
    r.state<&DamageInfo::sender>("sender");
    r.state<&DamageInfo::receiver>("receiver");
    r.state<&DamageInfo::hitPosition>("hitPosition");
    r.field<&DamageInfo::hitReaction>("hitReaction");
}

bool apply_damage(host::Object& target, const DamageInfo& hit) {
    bool taken = false;
    if (auto* h = target.get_component_in_parent<HealthController>()) {
        h->take_damage(hit.damage);
        taken = true;
    }
    // Gathered before any call, because a take_hit that changes the target's components would
    // upset a loop over them. Each ref is checked again just before its turn.
    std::vector<host::Ref<host::Component>> receivers;
    for (const auto& c : target.components())
        if (dynamic_cast<DamageReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (const auto& ref : receivers)
        if (host::Component* c = ref.get(); c && c->is_active()) {
            dynamic_cast<DamageReceiver*>(c)->take_hit(hit);
            taken = true;
        }
    return taken;
}

}  // namespace pkg::shooter
