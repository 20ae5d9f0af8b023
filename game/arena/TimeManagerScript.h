/*
 * Declares the shared controller of the global time scale, with the settings for its slow motion.
 */
#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

class UIManagerScript;

// Slow motion and its recovery.
class TimeManagerScript : public host::Behaviour {
    HOST_COMPONENT(TimeManagerScript, host::Behaviour)
public:
    static host::ClassSlot<TimeManagerScript> Instance;

    host::Ref<UIManagerScript> UIM;
    host::Ref<host::Object> player;
    float slowDownFactor = 0.05f;
    // Real seconds that a rise from 0 to 1 takes.
    float slowDownLength = 2.0f;
    bool isTime = false;

    void on_create() override;
    void on_frame() override;
    void DoSlowMotion();
    void StopTime();
    void StartTime();
};

}  // namespace game
