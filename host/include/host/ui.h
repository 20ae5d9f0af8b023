#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/math.h"

// Screen widgets. A widget's state is always readable; a player's actions on it (press, drag, type) are
// refused unless the widget can be seen and used. Code may still set values on any widget.

namespace host {

// The root of a group of widgets. With rendering off (or the component switched off) nothing below it
// is drawn or can be pressed.
class Canvas : public Component {
    HOST_COMPONENT(Canvas, Component)
public:
    bool rendering = true;

    bool renders() const { return rendering && enabled(); }
};

// Shown, and no canvas on the object or above it has rendering off.
bool ui_visible(const Object& o);

namespace detail {
// Whether a player can act on the widget now: visible, active, not going away, and interactable.
bool ui_usable(const Component& widget, bool interactable);
}  // namespace detail

class Text : public Component {
    HOST_COMPONENT(Text, Component)
public:
    std::string text;
    Color color = Color::white();
};

class Image : public Component {
    HOST_COMPONENT(Image, Component)
public:
    const Picture* picture = nullptr;
    Color color = Color::white();

    float fill_amount() const { return fill_amount_; }
    // Clamped to 0..1.
    void set_fill_amount(float v);

    static constexpr auto fill_amount_member() { return &Image::fill_amount_; }

private:
    float fill_amount_ = 1.0f;
};

class Button : public Component {
    HOST_COMPONENT(Button, Component)
public:
    bool interactable = true;
    // Scene-data bindings run first, in order, then listeners added by code.
    Event<> on_click;

    // A player's press: false, with nothing run, unless can_press().
    bool press();
    bool can_press() const;
    void add_listener(Component* owner, std::function<void()> fn);
    void add_listener(std::function<void()> fn);
    // Drops the listeners added by code; scene-data bindings stay.
    void remove_all_listeners();
    // The text on the button's object, or else the first text below it; empty without one.
    std::string label() const;
    int press_count() const { return presses_; }

private:
    int presses_ = 0;
};

class Slider : public Component {
    HOST_COMPONENT(Slider, Component)
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    bool interactable = true;
    Event<float> on_value_changed;

    // Always within the range (and whole with whole_numbers), whatever was stored.
    float value() const { return fit(value_); }
    float normalized_value() const;
    // Clamps (and rounds) and raises on_value_changed with the new value when the value changes.
    void set_value(float v);
    void set_value_without_notify(float v) { value_ = fit(v); }
    // A player's drag to a value; refused like a press.
    bool drag(float v);
    bool can_drag() const { return detail::ui_usable(*this, interactable); }

    static constexpr auto value_member() { return &Slider::value_; }

private:
    float fit(float v) const;
    float value_ = 0.0f;
};

class Toggle : public Component {
    HOST_COMPONENT(Toggle, Component)
public:
    bool interactable = true;
    Event<bool> on_value_changed;

    bool is_on() const { return is_on_; }
    // Raises on_value_changed when the state changes.
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on) { is_on_ = on; }
    // A player's press: flips the toggle; refused unless visible, active and interactable.
    bool press();
    bool can_press() const { return detail::ui_usable(*this, interactable); }

    static constexpr auto is_on_member() { return &Toggle::is_on_; }

private:
    bool is_on_ = true;
};

class InputField : public Component {
    HOST_COMPONENT(InputField, Component)
public:
    int character_limit = 0;  // in code points; 0 is no limit
    bool interactable = true;
    Event<std::string> on_value_changed;
    Event<std::string> on_end_edit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; raises on_value_changed when the text changes.
    void set_text(std::string s);
    // A player's typing: sets the text, then ends the edit; refused like a press.
    bool type(std::string s);
    bool can_type() const { return detail::ui_usable(*this, interactable); }

    void on_create() override;

    static constexpr auto text_member() { return &InputField::text_; }

private:
    std::string text_;
};

// Number of UTF-8 code points in s, and s cut after the first n of them.
std::size_t utf8_length(const std::string& s);
std::string utf8_prefix(const std::string& s, std::size_t n);

class ScrollRect : public Component {
    HOST_COMPONENT(ScrollRect, Component)
public:
    // 0..1 on both axes; (0, 1) is the top-left of the content.
    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 p);
    float horizontal_normalized_position() const { return normalized_position().x; }
    float vertical_normalized_position() const { return normalized_position().y; }
    void set_horizontal_normalized_position(float x);
    void set_vertical_normalized_position(float y);

    static constexpr auto position_member() { return &ScrollRect::position_; }

private:
    Vec2 position_{0.0f, 1.0f};
};

// A rectangle in screen units (unscaled). Its pivot sits at its anchored position added to the pivot
// position of the nearest screen rectangle above it.
class ScreenRect : public Component {
    HOST_COMPONENT(ScreenRect, Component)
public:
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position;

    Vec2 screen_position() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> corners() const;
    bool contains(Vec2 screen_point) const;
    // Where a screen point falls in the rectangle: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 normalized_point(Vec2 screen_point) const;
};

class LineDrawer : public Component {
    HOST_COMPONENT(LineDrawer, Component)
public:
    std::vector<Vec3> points;

    int point_count() const { return static_cast<int>(points.size()); }
    void set_point_count(int n);
    // Out-of-range indexes are logged and ignored.
    bool set_point(int i, Vec3 p);
    Vec3 point(int i) const;
};

}  // namespace host
