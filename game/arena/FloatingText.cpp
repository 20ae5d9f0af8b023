/*
 * A controller instantiates popup copies under a canvas, and each copy schedules its own removal
 * when enabled. The canvas must be assigned or found by Initialize before CreateFloatingText,
 * which otherwise does nothing.
 */
#include "game/arena/FloatingText.h"

#include "host/World.h"

namespace game {

host::ClassSlot<FloatingTextController> FloatingTextController::instance;

HOST_REGISTER(FloatingText) {
    r.field<&FloatingText::animator>("animator");
    r.field<&FloatingText::damageText>("damageText");
    r.op<&FloatingText::SetText>("SetText");
}
HOST_REGISTER(FloatingTextController) {
    r.slot<&FloatingTextController::instance>("instance");
    r.field<&FloatingTextController::popupText>("popupText");
    r.field<&FloatingTextController::canvas>("canvas");
    r.op<&FloatingTextController::Initialize>("Initialize");
    r.op<&FloatingTextController::CreateFloatingText>("CreateFloatingText");
}

void FloatingText::on_enable() {
    // Without an animator the copy lives one second.
    float length = 1.0f;
    if (animator) {
        length = animator->state_length();
        if (!damageText) damageText = animator->object().get_component_in_children<host::Text>(true);
    }
    host::remove(&object(), length);
}

void FloatingText::SetText(std::string text) {
    if (damageText) damageText->text = std::move(text);
}

void FloatingTextController::on_first_frame() {
    // The first controller keeps the slot; a later one stays in place but is not the shared
    // instance.
    instance.claim_if_empty(this);
}

void FloatingTextController::Initialize() {
    canvas = host::find_with_tag("MainCanvas");
}

void FloatingTextController::CreateFloatingText(std::string text) {
    if (!popupText || !canvas) return;
    host::Object* copy = host::instantiate(popupText, canvas.get());
    if (!copy) return;
    // The text goes through FloatingText if the copy has one, else straight into a Text found in
    // it.
    if (auto* ft = copy->get_component_in_children<FloatingText>(true))
        ft->SetText(text);
    else if (auto* t = copy->get_component_in_children<host::Text>(true))
        t->text = text;
}

}  // namespace game
