/*
 * Registers a button's fields, raises its click event when a press is allowed, and finds its
 * caption.
 */
#include "host/Object.h"
#include "host/ui.h"

namespace host {

HOST_REGISTER(Button) {
    r.field<&Button::interactable>("interactable");
    r.field<&Button::on_click>("onClick");
}

bool Button::can_press() const {
    return detail::ui_usable(*this, interactable);
}

bool Button::press() {
    if (!can_press()) return false;
    // Counted before the handlers run, so they already see this press; the sender is likewise set
    // before raising.
    ++presses_;
    on_click.set_sender(this);
    on_click.raise();
    return true;
}

void Button::add_listener(Component* owner, std::function<void()> fn) {
    on_click.subscribe(owner, std::move(fn));
}

void Button::add_listener(std::function<void()> fn) {
    on_click.subscribe(std::move(fn));
}

void Button::remove_all_listeners() {
    on_click.clear_subscribers();
}

std::string Button::label() const {
    // A Text on the button's own object wins over one among its children; with neither, the label
    // is empty.
    const Text* t = object().get_component<Text>();
    if (!t) t = object().get_component_in_children<Text>(true);
    return t ? t->text : std::string();
}

}  // namespace host
