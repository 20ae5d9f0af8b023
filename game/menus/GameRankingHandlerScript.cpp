/*
 * Fills a scroll list on its first frame by copying the row template under the content object,
 * then sets the scroll position to 1. Without a template it refuses and changes nothing.
 */
#include "game/menus/GameRankingHandlerScript.h"

#include "game/common/refuse.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(GameRankingHandlerScript) {
    r.field<&GameRankingHandlerScript::scrollView>("scrollView");
    r.field<&GameRankingHandlerScript::scrollContent>("scrollContent");
    r.field<&GameRankingHandlerScript::rankItem>("rankItem");
    r.field<&GameRankingHandlerScript::count>("count").range(0, 10000);
}

void GameRankingHandlerScript::on_first_frame() {
    host::Object* item = rankItem.get();
    if (!item) {
        refuse("GameRankingHandlerScript: no row template");
        return;
    }
    // Names start at 0: a count of 3 gives Rank_0 to Rank_2. A copy that fails is skipped and its
    // number is not reused.
    for (int n = 0; n < count; ++n)
        if (host::Object* row = host::instantiate(*item, scrollContent.get()))
            row->set_name(host::cat("Rank_", n));
    if (host::ScrollRect* s = scrollView.get()) s->set_vertical_normalized_position(1.0f);
}

}  // namespace game
