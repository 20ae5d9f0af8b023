#include "host/Object.h"
#include "host/animation.h"
#include "host/log.h"

namespace host {

HOST_REGISTER(Renderer) {
    r.field<&Renderer::materials>("materials");
}

const Material* Renderer::material(int slot) const {
    if (slot < 0 || slot >= material_count()) {
        log_error("[host] " + object().path() + ": Renderer has no material slot " + str(slot) + " (it has " +
                  str(material_count()) + ")");
        return nullptr;
    }
    return materials[static_cast<std::size_t>(slot)];
}

bool Renderer::set_material(int slot, const Material* m) {
    if (slot < 0 || slot >= material_count()) {
        log_error("[host] " + object().path() + ": Renderer has no material slot " + str(slot) + " (it has " +
                  str(material_count()) + ")");
        return false;
    }
    materials[static_cast<std::size_t>(slot)] = m;
    return true;
}

void Renderer::set_texture_offset(std::string_view property, Vec2 offset) {
    for (auto& [name, v] : offsets_)
        if (name == property) {
            v = offset;
            return;
        }
    offsets_.emplace_back(std::string(property), offset);
}

Vec2 Renderer::texture_offset(std::string_view property) const {
    for (const auto& [name, v] : offsets_)
        if (name == property) return v;
    return {};
}

}  // namespace host
