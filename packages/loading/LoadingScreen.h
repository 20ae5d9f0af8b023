#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace pkg::loading {

// A loading-screen panel with a fade overlay. When created it hides its panel and fades the overlay
// out from fully opaque, in real time.
class LoadingScreen : public host::Behaviour {
    HOST_COMPONENT(LoadingScreen, host::Behaviour)
public:
    host::Ref<host::Object> panel;
    host::Ref<host::Image> overlay;
    host::Ref<host::Image> progressBar;
    host::Ref<host::Text> progressText;
    host::Ref<host::Text> tipText;
    std::vector<std::string> tips;
    float fadeSpeed = 2.0f;  // opacity per second
    float timePerTip = 5.0f;
    float timePerBackground = 5.0f;
    float loadCircleSpeed = 300.0f;
    std::string progressFormat = "{0}";

    void on_create() override;
    void on_frame() override;

    float overlay_alpha() const { return alpha_; }

private:
    float alpha_ = 0.0f;
};

}  // namespace pkg::loading
