/*
 * Controls the global time scale: slow motion and stop set it directly, and the frame update
 * raises it back towards 1. That recovery runs only with isTime set, which StartTime does and
 * StopTime undoes.
 */
#include "game/arena/TimeManagerScript.h"

#include <algorithm>

#include "game/arena/UIManagerScript.h"
#include "host/World.h"

namespace game {

host::ClassSlot<TimeManagerScript> TimeManagerScript::Instance;

HOST_REGISTER(TimeManagerScript) {
    r.slot<&TimeManagerScript::Instance>("Instance");
    r.field<&TimeManagerScript::UIM>("UIM");
    r.field<&TimeManagerScript::player>("player");
    r.field<&TimeManagerScript::slowDownFactor>("slowDownFactor").range(0.0, 100.0);
    r.field<&TimeManagerScript::slowDownLength>("slowDownLength").range(0.0, 1e6);
    r.field<&TimeManagerScript::isTime>("isTime");
    r.op<&TimeManagerScript::DoSlowMotion>("DoSlowMotion");
    r.op<&TimeManagerScript::StopTime>("StopTime");
    r.op<&TimeManagerScript::StartTime>("StartTime");
}

void TimeManagerScript::on_create() {
    Instance.claim_if_empty(this);
    if (host::time::scale() < 1.0f) host::time::set_scale(1.0f);
}

void TimeManagerScript::DoSlowMotion() {
    host::time::set_scale(slowDownFactor);
    // Uses the scale just set: the default factor 0.05 gives a fixed step of 0.05 * 0.2 = 0.01.
    host::time::set_fixed_delta(host::time::scale() * 0.2f);
}

void TimeManagerScript::StopTime() {
    isTime = false;
    host::time::set_scale(0.0f);
}

void TimeManagerScript::StartTime() {
    isTime = true;
    host::time::set_scale(1.0f);
}

void TimeManagerScript::on_frame() {
    const UIManagerScript* ui = UIM.get();
    // Without the pause and isTime checks, the lines below would start raising a stopped scale of
    // 0 again.
    if (!ui || !player || ui->isGamePause || !player->shown() || !isTime) return;
    const float len = slowDownLength > 0.0f ? slowDownLength : 1e-6f;
    // Unscaled time keeps the recovery going at any scale. With slowDownLength 2 it adds 0.5 a
    // second, so 0.05 reaches 1 after 1.9 s.
    const float next = host::time::scale() + (1.0f / len) * host::time::unscaled_delta();
    host::time::set_scale(std::clamp(next, 0.0f, 1.0f));
}

}  // namespace game
