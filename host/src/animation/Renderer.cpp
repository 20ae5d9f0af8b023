/*
 * Links materials to the pictures set on them. The AnimationService holds one list of material,
 * property and picture entries, and a Renderer caches in textures_ those of its own materials.
 * AnimationService::set_texture changes the list and then refreshes the renderers that use the
 * material, so their caches follow. Texture offsets belong to one renderer and leave the shared
 * entries alone.
 */
#include <algorithm>

#include "host/Object.h"
#include "host/animation.h"
#include "host/log.h"

namespace host {

HOST_REGISTER(Renderer) {
    r.field<&Renderer::materials>("materials");
    r.state<Renderer::textures_member()>("textures").copied().instead("materials");
}

void Renderer::on_create() {
    // Joining the service lets later texture changes reach this renderer; the refresh then picks
    // up the ones made before it existed.
    animation().add(*this);
    refresh_textures();
}

void Renderer::refresh_textures() {
    // Slot i of textures_ belongs to slot i of materials; a null material gets an empty set, so
    // nothing of its predecessor stays behind.
    textures_.resize(materials.size());
    const AnimationService& service = animation();
    for (std::size_t i = 0; i < materials.size(); ++i)
        textures_[i] = materials[i] ? service.textures_of(*materials[i]) : Textures{};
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
    // The slot's cached textures still belong to the old material until this runs.
    refresh_textures();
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

// ---- material textures -------------------------------------------------------------------------

void AnimationService::set_texture(const Material& m, std::string_view property, const Picture* picture) {
    // Materials are matched by address, so two with equal contents keep separate textures.
    auto it = std::find_if(textures_.begin(), textures_.end(), [&](const MaterialTexture& t) {
        return t.material == &m && t.property == property;
    });
    if (it != textures_.end()) {
        // An unchanged picture skips the walk over the renderers.
        if (it->picture == picture) return;
        it->picture = picture;
    } else {
        textures_.push_back(MaterialTexture{&m, std::string(property), picture});
    }
    // Empty refs must go first, because the loop below dereferences each one without a test.
    std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
    for (const Ref<Renderer>& r : renderers_)
        if (std::find(r->materials.begin(), r->materials.end(), &m) != r->materials.end())
            r->refresh_textures();
}

const Picture* AnimationService::texture(const Material& m, std::string_view property) const {
    for (const MaterialTexture& t : textures_)
        if (t.material == &m && t.property == property) return t.picture;
    return nullptr;
}

Renderer::Textures AnimationService::textures_of(const Material& m) const {
    Renderer::Textures out;
    // A picture set to null keeps its entry in the list but is left out of the result.
    for (const MaterialTexture& t : textures_)
        if (t.material == &m && t.picture) out.emplace(t.property, t.picture);
    return out;
}

void set_texture(const Material& m, std::string_view property, const Picture* picture) {
    animation().set_texture(m, property, picture);
}

const Picture* texture(const Material& m, std::string_view property) {
    return animation().texture(m, property);
}

}  // namespace host
