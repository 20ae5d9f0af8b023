#pragma once

#include "host/Ref.h"
#include "packages/tween/Tween.h"

namespace host {
class Image;
}

namespace pkg::tween {

// Fills an image from `from` to `to` (its fill amount, 0..1); the image on its own object unless
// `image` names one.
class TweenFill : public Tween {
    HOST_COMPONENT(TweenFill, Tween)
public:
    host::Ref<host::Image> image;
    float from = 0.0f;
    float to = 1.0f;

protected:
    void apply(float t) override;
};

}  // namespace pkg::tween
