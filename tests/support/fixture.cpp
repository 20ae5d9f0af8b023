/*
 * Loads scene text into the world, looks objects up, and keeps the call journal that test
 * components share.
 */
#include "fixture.h"

namespace moxie::test {

Fixture::Fixture(std::uint64_t seed) : world(seed) {
    // The journal outlives each fixture, so entries from an earlier test would otherwise show up
    // here.
    journal().clear();
}

std::vector<std::string> Fixture::try_load(std::string_view scene_json) {
    std::vector<std::string> errors;
    auto name = world.add_scene_text("test", std::string(scene_json), &errors);
    // Text that was rejected has no name to load, so only its errors are returned.
    if (name) world.load_scene_now(*name, &errors);
    return errors;
}

void Fixture::load(std::string_view scene_json) {
    auto errors = try_load(scene_json);
    for (const auto& e : errors) ADD_FAILURE() << e;
}

host::Object* Fixture::find(std::string_view path) const {
    return world.find(path);
}

std::vector<std::string> Fixture::log_lines() const {
    std::vector<std::string> out;
    for (const auto& e : host::the_log().entries()) out.push_back(e.text);
    return out;
}

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

}  // namespace moxie::test
