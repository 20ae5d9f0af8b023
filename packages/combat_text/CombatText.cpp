/*
 * Records popups and, when a parent is given, puts a timed text object under it; show() fetches
 * the current world's service, so callers keep no state.
 */
#include "packages/combat_text/CombatText.h"

#include "host/ui.h"

namespace pkg::combat_text {

CombatTextService& combat_text() {
    return host::World::current().ensure_service<CombatTextService>();
}

std::size_t CombatTextService::count(Style s) const {
    std::size_t n = 0;
    for (const auto& p : popups)
        if (p.style == s) ++n;
    return n;
}

std::string_view CombatTextService::name_of(const host::Object& o) {
    return names_.of(o);
}

void show(std::string text, Style style, host::Object* over, host::Object* parent) {
    CombatTextService& svc = combat_text();
    Popup p;
    // The text is copied when a parent is given, because the text object made below takes it too.
    p.text = parent ? text : std::move(text);
    p.style = style;
    if (over) p.over = svc.name_of(*over);
    if (parent) p.parent = svc.name_of(*parent);
    p.frame = host::time::frame();
    // Long soak runs keep the recent history only.
    if (svc.popups.size() >= CombatTextService::max_records)
        svc.popups.erase(svc.popups.begin(), svc.popups.begin() + CombatTextService::max_records / 2);
    // With 10000 records held, the oldest 5000 go first and this one makes 5001.
    svc.popups.push_back(std::move(p));
    if (!parent) return;
    host::Object* o = host::create_object("CombatText", parent);
    if (over) o->transform().set_position(over->transform().position());
    o->add_component<host::Text>()->text = std::move(text);
    host::remove(o, svc.lifetime);
}

}  // namespace pkg::combat_text
