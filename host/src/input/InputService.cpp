/*
 * Holds the keys, axes, touches and pointer position that game code reads, and the calls that
 * change them. Methods ending in _now act at once; the public-style calls such as set_key,
 * touch_begin and press_button post a closure to the current world, and the change happens when
 * the world runs it. frame_start clears the previous frame's edges, so it has to come before the
 * new frame's input is applied. Pointer events go to the handlers on the target or on its nearest
 * ancestor that has active ones.
 */
#include <algorithm>

#include "host/Object.h"
#include "host/input.h"
#include "host/ui.h"

namespace host {

InputService& input() {
    return World::current().ensure_service<InputService>();
}

// ---- reading ---------------------------------------------------------------------------------------

InputService::KeyState* InputService::find_key(std::string_view name) {
    // The result points into keys_, which grows when a new name is pressed, so it should not be
    // kept.
    for (auto& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

const InputService::KeyState* InputService::find_key(std::string_view name) const {
    for (const auto& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

bool InputService::key(std::string_view name) const {
    const KeyState* k = find_key(name);
    return k && k->held;
}

bool InputService::key_down(std::string_view name) const {
    const KeyState* k = find_key(name);
    // An edge, not a level: it is true from the press until the next frame_start, even if the key
    // is released in between.
    return k && k->down;
}

bool InputService::key_up(std::string_view name) const {
    const KeyState* k = find_key(name);
    return k && k->up;
}

bool InputService::any_key() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.held; });
}

bool InputService::any_key_down() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.down; });
}

float InputService::axis(std::string_view name) const {
    // A one-value axis is stored as a Vec2 with y at 0, so both kinds share one list.
    return axis2(name).x;
}

Vec2 InputService::axis2(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.name == name) return a.value;
    return {};
}

const Touch* InputService::touch(int index) const {
    // This index is a position in the list, not the Touch::index that touch_now matches, and it
    // can shift when frame_start drops ended touches.
    return (index < 0 || index >= touch_count()) ? nullptr : &touches_[static_cast<std::size_t>(index)];
}

// ---- the frame -------------------------------------------------------------------------------------

void InputService::frame_start() {
    // held is left alone, so a key stays down across frames until it is released.
    for (auto& k : keys_) k.down = k.up = false;
    // A finished touch stays readable for the rest of its frame and is dropped here, at the start
    // of the next.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled;
    });
    // A touch that gets no event this frame therefore reads as Stationary with no movement.
    for (auto& t : touches_) {
        t.phase = Touch::Phase::Stationary;
        t.delta = {};
    }
}

// ---- applied at once -------------------------------------------------------------------------------

void InputService::set_key_now(std::string_view name, bool held) {
    KeyState* k = find_key(name);
    if (!k) {
        // Releasing a key that was never pressed adds no entry.
        if (!held) return;
        keys_.push_back(KeyState{std::string(name)});
        k = &keys_.back();
    }
    // Without a change there is no edge, so repeated presses of a held key do not set down again.
    if (k->held == held) return;
    // A press and a release within one frame leave both down and up set, with held false.
    k->held = held;
    (held ? k->down : k->up) = true;
}

void InputService::set_axis_now(std::string_view name, Vec2 value) {
    for (auto& a : axes_)
        if (a.name == name) {
            a.value = value;
            return;
        }
    axes_.push_back(AxisState{std::string(name), value});
}

void InputService::touch_now(int index, Touch::Phase phase, Vec2 position) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [index](const Touch& t) { return t.index == index; });
    // Began on an index already in the list restarts that touch; the other phases need an existing
    // one.
    if (phase == Touch::Phase::Began) {
        if (it == touches_.end()) {
            touches_.push_back(Touch{index, phase, position, {}});
        } else {
            *it = Touch{index, phase, position, {}};
        }
    } else if (it != touches_.end()) {
        // Moves within a frame add up: x going from 10 to 14 and then to 20 gives a delta of 4 + 6
        // = 10.
        it->delta = it->delta + (position - it->position);
        it->position = position;
        // A touch that began this frame still reads as begun when it also moves.
        if (phase != Touch::Phase::Moved || it->phase != Touch::Phase::Began) it->phase = phase;
    }
    pointer_position_ = position;
}

bool InputService::deliver_pointer(Object& o, Pointer kind, const PointerEvent& ev) {
    // A hidden or departing target ends the delivery here; its ancestors are not tried.
    if (!ui_visible(o) || o.pending_removal()) return false;
    for (Object* at = &o; at; at = at->parent()) {
        // Handlers are gathered as Refs before any is called, because a callback may add or remove
        // components while the event is being delivered.
        std::vector<Ref<Component>> handlers;
        for (const auto& c : at->components())
            if (c->is_active() && !c->removed() && dynamic_cast<PointerHandler*>(c.get()))
                handlers.emplace_back(c.get());
        // An object without active handlers passes the event to its parent; the first one that has
        // some takes it, and those above it see nothing.
        if (handlers.empty()) continue;
        for (const auto& r : handlers) {
            Component* c = r.get();
            // An earlier handler may have removed or disabled this one since the list was made.
            if (!c || !c->is_active() || c->removed()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c);
            switch (kind) {
                case Pointer::Down:
                    h->on_pointer_down(ev);
                    break;
                case Pointer::Up:
                    h->on_pointer_up(ev);
                    break;
                case Pointer::Enter:
                    h->on_pointer_enter(ev);
                    break;
                case Pointer::Exit:
                    h->on_pointer_exit(ev);
                    break;
            }
        }
        return true;
    }
    return false;
}

// ---- queued for the next frame ---------------------------------------------------------------------

void InputService::set_key(std::string name, bool held) {
    // The name is moved into the closure so that it outlives this call; the service is captured by
    // pointer and must still exist when the closure runs.
    World::current().post_input([this, name = std::move(name), held] { set_key_now(name, held); });
}

void InputService::tap_key(std::string name) {
    // Kept for the release, which goes to the same world as the press whichever world is current
    // by then.
    World* w = &World::current();
    w->post_input([this, w, name = std::move(name)] {
        set_key_now(name, true);
        // Posted while the input phase runs, so it is delivered in the next frame.
        w->post_input([this, name] { set_key_now(name, false); });
    });
}

void InputService::set_axis(std::string name, float value) {
    set_axis(std::move(name), Vec2{value, 0.0f});
}

void InputService::set_axis(std::string name, Vec2 value) {
    World::current().post_input([this, name = std::move(name), value] { set_axis_now(name, value); });
}

void InputService::touch_begin(int index, Vec2 position) {
    World::current().post_input([this, index, position] { touch_now(index, Touch::Phase::Began, position); });
}

void InputService::touch_move(int index, Vec2 position) {
    World::current().post_input([this, index, position] { touch_now(index, Touch::Phase::Moved, position); });
}

void InputService::touch_end(int index) {
    // The position is looked up when the closure runs, so the touch ends where it last was; an
    // unknown index does nothing.
    World::current().post_input([this, index] {
        for (const auto& t : touches_)
            if (t.index == index) return touch_now(index, Touch::Phase::Ended, t.position);
    });
}

void InputService::set_pointer_position(Vec2 p) {
    World::current().post_input([this, p] { pointer_position_ = p; });
}

void InputService::queue_pointer(Object& o, Pointer kind, Vec2 position) {
    // The Ref allows the target to go away before delivery; the pointer position is updated even
    // then.
    World::current().post_input([this, target = Ref<Object>(&o), kind, position] {
        pointer_position_ = position;
        if (Object* t = target.get()) deliver_pointer(*t, kind, PointerEvent{position, -1});
    });
}

void InputService::pointer_down(Object& o, Vec2 position) {
    queue_pointer(o, Pointer::Down, position);
}
void InputService::pointer_up(Object& o, Vec2 position) {
    queue_pointer(o, Pointer::Up, position);
}
void InputService::pointer_enter(Object& o, Vec2 position) {
    queue_pointer(o, Pointer::Enter, position);
}
void InputService::pointer_exit(Object& o, Vec2 position) {
    queue_pointer(o, Pointer::Exit, position);
}

bool InputService::can_press(const Button& b) {
    return b.can_press();
}

bool InputService::press_button(Button& b) {
    // Tested now so that the caller gets an answer at once. True means the press was queued, not
    // that it took effect, since the button may be gone when the closure runs.
    if (!b.can_press()) return false;
    World::current().post_input([target = Ref<Button>(&b)] {
        if (Button* x = target.get()) x->press();
    });
    return true;
}

bool InputService::press_toggle(Toggle& t) {
    if (!t.can_press()) return false;
    World::current().post_input([target = Ref<Toggle>(&t)] {
        if (Toggle* x = target.get()) x->press();
    });
    return true;
}

bool InputService::drag_slider(Slider& s, float value) {
    // As in press_button, only the permission is tested here; value is handed to the slider
    // unchanged later.
    if (!s.can_drag()) return false;
    World::current().post_input([target = Ref<Slider>(&s), value] {
        if (Slider* x = target.get()) x->drag(value);
    });
    return true;
}

bool InputService::type_text(InputField& f, std::string text) {
    if (!f.can_type()) return false;
    // The closure owns the text, so the caller's string need not last until the next frame.
    World::current().post_input([target = Ref<InputField>(&f), text = std::move(text)] {
        if (InputField* x = target.get()) x->type(text);
    });
    return true;
}

}  // namespace host
