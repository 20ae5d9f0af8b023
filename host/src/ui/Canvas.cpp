/*
 * Decides whether an object is visible and a widget usable, checking the Canvas components above
 * them.
 */
#include "host/Object.h"
#include "host/ui.h"

namespace host {

HOST_REGISTER(Canvas) {
    r.field<&Canvas::rendering>("rendering");
}

bool ui_visible(const Object& o) {
    if (!o.shown()) return false;
    // Starts at the object itself. One Canvas that does not render hides everything below it;
    // having none hides nothing.
    for (const Object* p = &o; p; p = p->parent())
        if (const auto* c = p->get_component<Canvas>(); c && !c->renders()) return false;
    return true;
}

namespace detail {
bool ui_usable(const Component& widget, bool interactable) {
    return interactable && widget.is_active() && !widget.removed() && !widget.object().pending_removal() &&
           ui_visible(widget.object());
}
}  // namespace detail

}  // namespace host
