#pragma once

#include <string>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/ui.h"

namespace game {

// A floating text copy: removes itself after its animation and writes its text.
class FloatingText : public host::Behaviour {
    HOST_COMPONENT(FloatingText, host::Behaviour)
public:
    host::Ref<host::Animator> animator;
    host::Ref<host::Text> damageText;

    void on_enable() override;
    void SetText(std::string text);
};

// Makes the floating text copies under the main canvas.
class FloatingTextController : public host::Behaviour {
    HOST_COMPONENT(FloatingTextController, host::Behaviour)
public:
    static host::ClassSlot<FloatingTextController> instance;

    host::TemplateRef popupText;
    host::Ref<host::Object> canvas;

    void on_first_frame() override;
    void Initialize();
    void CreateFloatingText(std::string text);
};

}  // namespace game
