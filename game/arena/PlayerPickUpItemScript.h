#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// A hold-to-pick objective of a designed level: in its volume the player holds a button while a gauge
// fills; once full the level's objective is reached, the pick-up goes and a message pops up.
class PlayerPickUpItemScript : public host::Behaviour {
    HOST_COMPONENT(PlayerPickUpItemScript, host::Behaviour)
public:
    // The level whose objective a full gauge reaches; `in_play` takes the designed level being played.
    static constexpr int in_play = -1;
    static constexpr float step = 0.001f;

    host::Ref<host::Object> objToPick;
    bool isComplete = false;
    bool isPress = false;
    bool isTap = false;
    host::Ref<host::Image> filler;
    host::Ref<host::Object> btnPressButton;
    host::Ref<host::Object> effect;
    host::Ref<host::Object> bombIcon;
    std::string messageOnPickup;
    int levelID = 6;

    void on_frame() override;
    void on_trigger_enter(host::Collider& other) override;
    void on_trigger_exit(host::Collider& other) override;

    void OnButtonDown();
    void OnButtonUp();

private:
    static bool is_player(const host::Collider& c);
    void set_gauge(float v);
    void show_gauge(bool shown);
    void complete();
    host::Sequence Filling();

    float gauge_ = 0.0f;
};

}  // namespace game
