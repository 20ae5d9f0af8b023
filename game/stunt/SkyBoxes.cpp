#include "game/stunt/SkyBoxes.h"

#include "host/World.h"

namespace game {

host::ClassValue<std::string> SkyBoxes::sky;

HOST_REGISTER(SkyBoxes) {
    r.field<&SkyBoxes::skyBoxes>("skyBoxes");
    r.state<&SkyBoxes::number>("number");
    r.value<&SkyBoxes::sky>("sky");
}
void SkyBoxes::on_first_frame() {
    // An empty list leaves the sky as it is.
    if (skyBoxes.empty()) return;
    number = host::random::range(0, static_cast<int>(skyBoxes.size()));
    const host::Material* m = skyBoxes[static_cast<std::size_t>(number)];
    if (m) sky = m->name;
}

}  // namespace game
