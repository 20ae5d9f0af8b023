/*
 * Turns a click on a level button into the selected level. The button's name gives the record
 * index stored in the shared MMStatsHolder, while its number text gives the index passed to the
 * level screen's highlighter. Both are written from 1 and used from 0, so a button named "7"
 * selects record 6.
 */
#include "game/menus/LevelSelectionScreenHandler.h"

#include "game/common/refuse.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(LevelSelectionScreenHandler) {
    r.op<&LevelSelectionScreenHandler::LevelClick>("LevelClick");
}

namespace {
// Level numbers are written as plain decimals; anything else reads as 0 (no level).
int level_number(const std::string& s) {
    // Nine digits at most keep the sum inside a 32-bit int, the largest result being 999999999.
    if (s.empty() || s.size() > 9) return 0;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}
}  // namespace

void LevelSelectionScreenHandler::LevelClick(host::Object* level) {
    if (!level) return;
    const int id = level_number(level->name()) - 1;
    host::Object* label_obj = level->child(1);
    host::Text* label = label_obj ? label_obj->get_component<host::Text>() : nullptr;
    const int shown = label ? level_number(label->text) - 1 : -1;
    MMStatsHolder* h = host::shared(MMStatsHolder::Instance);
    // An unreadable number became -1 above, so the selection changes only when both numbers and
    // the level record exist.
    if (id < 0 || shown < 0 || !h || !h->Level(id)) {
        refuse("LevelSelectionScreenHandler: ignored a click on \"", level->name(), "\"");
        return;
    }
    h->selectedLevelID = id;
    if (LevelSelectionHandler* lsh = host::find_object_of_type<LevelSelectionHandler>())
        lsh->SetHighLighter(shown);
}

}  // namespace game
