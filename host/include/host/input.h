#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/Event.h"
#include "host/World.h"
#include "host/math.h"

namespace host {

class Button;
class Slider;
class Toggle;
class InputField;

struct Touch {
    enum class Phase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };
    int index = 0;
    Phase phase = Phase::Began;
    Vec2 position;
    Vec2 delta;
};

struct PointerEvent {
    Vec2 position;
    int pointer = -1;  // a touch index, or -1 for the mouse
};

// Implemented by components that take pointer events on their object: `class Pad : public
// host::Behaviour, public host::PointerHandler`.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void on_pointer_down(const PointerEvent&) {}
    virtual void on_pointer_up(const PointerEvent&) {}
    virtual void on_pointer_enter(const PointerEvent&) {}
    virtual void on_pointer_exit(const PointerEvent&) {}
};

// Pointer events bound in scene data.
class PointerTarget : public Component, public PointerHandler {
    HOST_COMPONENT(PointerTarget, Component)
public:
    Event<> pointer_down;
    Event<> pointer_up;
    Event<> pointer_enter;
    Event<> pointer_exit;

    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override;
    void on_pointer_enter(const PointerEvent&) override;
    void on_pointer_exit(const PointerEvent&) override;
};

// Keys, buttons, axes, touches and pointer events of the run. What game code reads is the state of the
// current frame; a player's actions (from a test or the runner) are queued and take effect in the input
// phase of the next frame, so that "went down this frame" is seen by that whole frame. Edges clear when
// the following frame starts.
class InputService : public Service {
public:
    // ---- reading (game code)
    bool key(std::string_view name) const;       // held
    bool key_down(std::string_view name) const;  // went down this frame
    bool key_up(std::string_view name) const;    // went up this frame
    bool any_key() const;
    bool any_key_down() const;
    // Virtual buttons ("Fire1", "Jump") share the key table.
    bool button(std::string_view name) const { return key(name); }
    bool button_down(std::string_view name) const { return key_down(name); }
    bool button_up(std::string_view name) const { return key_up(name); }
    float axis(std::string_view name) const;
    Vec2 axis2(std::string_view name) const;
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch* touch(int index) const;
    // The back key (Escape) went down this frame.
    bool back() const { return key_down(back_key); }
    Vec2 pointer_position() const { return pointer_position_; }

    static constexpr const char* back_key = "Escape";

    // ---- a player's actions, queued for the next frame
    void set_key(std::string name, bool held);
    // Down in the next frame, up in the one after.
    void tap_key(std::string name);
    void press_back() { tap_key(back_key); }
    void set_axis(std::string name, float value);
    void set_axis(std::string name, Vec2 value);
    void touch_begin(int index, Vec2 position);
    void touch_move(int index, Vec2 position);
    void touch_end(int index);
    void set_pointer_position(Vec2 p);
    void pointer_down(Object& o, Vec2 position = {});
    void pointer_up(Object& o, Vec2 position = {});
    void pointer_enter(Object& o, Vec2 position = {});
    void pointer_exit(Object& o, Vec2 position = {});
    // Widget actions: each returns whether the widget takes the action now (the runner reports a refusal
    // at once); an accepted action is queued, and checked again when it is delivered.
    static bool can_press(const Button& b);
    bool press_button(Button& b);
    bool press_toggle(Toggle& t);
    bool drag_slider(Slider& s, float value);
    bool type_text(InputField& f, std::string text);

    // ---- the same, at once (for code already running inside a frame)
    void set_key_now(std::string_view name, bool held);
    void set_axis_now(std::string_view name, Vec2 value);
    void touch_now(int index, Touch::Phase phase, Vec2 position);
    void set_pointer_position_now(Vec2 p) { pointer_position_ = p; }
    enum class Pointer : std::uint8_t { Down, Up, Enter, Exit };
    // Delivers to the active handlers on the object, or on the nearest object above it that has one;
    // nothing is delivered to an object that is not visible. Returns whether a handler took it.
    bool deliver_pointer(Object& o, Pointer kind, const PointerEvent& ev);

    void frame_start() override;

private:
    struct KeyState {
        std::string name;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct AxisState {
        std::string name;
        Vec2 value;
    };
    KeyState* find_key(std::string_view name);
    const KeyState* find_key(std::string_view name) const;
    void queue_pointer(Object& o, Pointer kind, Vec2 position);

    std::vector<KeyState> keys_;
    std::vector<AxisState> axes_;
    std::vector<Touch> touches_;
    Vec2 pointer_position_;
};

// The current run's input.
InputService& input();

}  // namespace host
