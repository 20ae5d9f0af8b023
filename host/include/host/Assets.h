#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/Ref.h"
#include "host/math.h"

namespace host {

// Named assets from data/assets.json (or a scene's own "assets" section). They live for the whole run,
// so a pointer to one stays valid; fields hold them as `const Clip*` and so on.
struct Clip {
    std::string name;
    float length = 0.0f;  // seconds
};

struct Picture {
    std::string name;
};

struct Material {
    std::string name;
    Color color = Color::white();
};

// A curve field: keys of (time, value); linear or stepped between keys, clamped outside them.
struct Curve {
    std::vector<std::pair<float, float>> keys;
    bool linear = true;
    float evaluate(float t) const;
};

// A template field (`{"template": "NAME"}`): the template's root object, kept outside the scene.
struct TemplateRef {
    std::string name;
    Ref<Object> root;
    Object* get() const { return root.get(); }
    explicit operator bool() const { return root.get() != nullptr; }
};

}  // namespace host
