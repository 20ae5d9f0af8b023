/*
 * Turns a character's health into a bar fill and a percentage label, after the installed rules
 * have had a chance to alter the fraction.
 */
#include "packages/shooter/HealthBar.h"

#include <algorithm>

#include "host/log.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Rules.h"

namespace pkg::shooter {

HOST_REGISTER(HealthBar) {
    r.field<&HealthBar::health>("health");
    r.field<&HealthBar::bar>("bar");
    r.field<&HealthBar::label>("label");
    r.state<&HealthBar::respawn_pending>("respawnPending");
}

void HealthBar::refresh() {
    if (!health) health = object().get_component_in_parent<HealthController>();
    HealthController* hc = health.get();
    if (!hc) return;
    float f = static_cast<float>(hc->health()) / static_cast<float>(std::max(1, hc->max_health));
    // The hook may remove this bar, so the reference is checked before any member is touched
    // again.
    host::Ref<HealthBar> self(this);
    rules().on_hud_health(*this, *hc, f);
    if (!self) return;
    f = std::clamp(f, 0.0f, 1.0f);
    if (bar) bar->set_fill_amount(f);
    if (label) label->text = host::cat(host::round_half_away(f * 100.0f), "%");
}

}  // namespace pkg::shooter
