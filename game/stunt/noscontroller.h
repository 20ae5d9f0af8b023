#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Image;
class Rigidbody;
}  // namespace host

namespace game {

// The nitro button: while held and the tank (the gauge's fill) lasts, the car is pushed forward with its
// gas held and its flames shown; released, the tank refills.
class noscontroller : public host::Behaviour {
    HOST_COMPONENT(noscontroller, host::Behaviour)
public:
    static host::ClassSlot<noscontroller> instance;

    host::Ref<host::Object> _rccCam;
    host::Ref<host::Object> _gas;
    host::Ref<host::Image> _img;
    bool nos = false;
    bool stop = false;
    bool oneTime = false;
    const host::Clip* nosSound = nullptr;
    host::Ref<host::Rigidbody> rb;

    void mouseDown();
    void mouseUp();

    void on_create() override;
    void on_frame() override;
    void on_disable() override;

private:
    void Gas(bool pressed);
    void Flames(bool shown);
    void Zoom(const char* trigger);
};

}  // namespace game
