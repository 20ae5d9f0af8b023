/*
 * Builds the level pages from a template and keeps the chosen level in the shared MMStatsHolder.
 * on_create copies the pages, numbers the buttons across them, locks those beyond the player's
 * progress and opens the page of the next level; on_enable puts the selection back to that level.
 * Levels are zero-based indexes inside and start at 1 on the labels. A tap stores the choice, and
 * TriggerGameplyaScene follows it from level record to arena scene and starts the loading.
 */
#include "game/menus/LevelSelectionHandler.h"

#include <algorithm>

#include "game/audio_loading/ArenaSceneLoader.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(LevelSelectionHandler) {
    r.field<&LevelSelectionHandler::screenPrefab>("screenPrefab");
    r.field<&LevelSelectionHandler::screenParentObj>("screenParentObj");
    r.field<&LevelSelectionHandler::screenCount>("screenCount").range(0, 1000);
    r.field<&LevelSelectionHandler::levelLimit>("levelLimit").range(0, 100000);
    r.field<&LevelSelectionHandler::multiplier>("multiplier").range(1, 10000);
    r.state<&LevelSelectionHandler::totalCount>("totalCount").copied();
    r.field<&LevelSelectionHandler::screenBtns>("screenBtns");
    r.state<&LevelSelectionHandler::countScreenIndex>("countScreenIndex").copied();
    r.state<&LevelSelectionHandler::isFindDefaultScreen>("isFindDefaultScreen").copied();
    r.state<&LevelSelectionHandler::countTemp>("countTemp").copied();
    r.state<&LevelSelectionHandler::i1>("i1").copied();
    r.field<&LevelSelectionHandler::isSelectedLevels>("isSelectedLevels");
    r.field<&LevelSelectionHandler::sceneLoader>("sceneLoader");
    r.field<&LevelSelectionHandler::loadingScreen>("loadingScreen");
    r.field<&LevelSelectionHandler::loadingBar>("loadingBar");
    r.field<&LevelSelectionHandler::levelHolderContent>("levelHolderContent");
    r.field<&LevelSelectionHandler::demoScreenID>("demoScreenID");
    r.field<&LevelSelectionHandler::levelBtnSprites>("levelBtnSprites");
    r.state<&LevelSelectionHandler::msh>("msh");
    r.state<&LevelSelectionHandler::screen>("screen");
    r.state<&LevelSelectionHandler::btnLevels>("btnLevels");
    r.state<&LevelSelectionHandler::LevelTextCount>("LevelTextCount");
    r.state<&LevelSelectionHandler::levelHighLighter>("levelHighLighter");
    r.op<&LevelSelectionHandler::BtnOnNextScreenClick>("BtnOnNextScreenClick");
    r.op<&LevelSelectionHandler::BtnOnPreviousScreenClick>("BtnOnPreviousScreenClick");
    r.op<&LevelSelectionHandler::SetHighLighter>("SetHighLighter");
    r.op<&LevelSelectionHandler::BtnOnLevelClick>("BtnOnLevelClick");
    r.op<&LevelSelectionHandler::OnLevelClickHightLevelIcon>("OnLevelClickHightLevelIcon");
    r.op<&LevelSelectionHandler::TriggerGameplyaScene>("TriggerGameplyaScene");
    r.op<&LevelSelectionHandler::SetUISHinny>("SetUISHinny");
    r.op<&LevelSelectionHandler::OnEnvClickByID>("OnEnvClickByID");
    r.op<&LevelSelectionHandler::HighlightedCurrentLevelIcon>("HighlightedCurrentLevelIcon");
    r.op<&LevelSelectionHandler::LockAllLevel>("LockAllLevel");
    r.op<&LevelSelectionHandler::UnlockLevel>("UnlockLevel");
}

// Keeps what the lookup returns in msh for the next call; the result can be null, so callers test
// it.
MMStatsHolder* LevelSelectionHandler::holder() {
    msh = host::shared(msh, MMStatsHolder::Instance);
    return msh.get();
}

// The number of levels done doubles as the index of the next one: a "LevelCount" of 4 selects
// index 4, labelled 5. A negative stored count is read as 0.
int LevelSelectionHandler::current_selection() {
    const int done = std::max(0, host::prefs().get_int(key::LevelCount));
    MMStatsHolder* h = holder();
    // The empty case has to leave here, since the clamp below would turn it into index -1.
    if (!h || h->LevelsData.empty()) return done;
    // After the last level "LevelCount" equals the number of records: the last one stays selected.
    return std::min(done, static_cast<int>(h->LevelsData.size()) - 1);
}

void LevelSelectionHandler::on_create() {
    const int done = std::max(0, host::prefs().get_int(key::LevelCount));
    host::Object* page_template = screenPrefab.get();
    int per_page = multiplier;
    // The template's real number of buttons wins over multiplier, because the page search below
    // divides the levels by it and would otherwise open the wrong page.
    if (page_template && static_cast<int>(page_template->child_count()) != multiplier) {
        host::log_warning(host::cat("LevelSelectionHandler: multiplier ", multiplier, " but the page holds ",
                                    page_template->child_count(), " levels; using ",
                                    page_template->child_count()));
        // At least 1, so that a template without buttons still gives the page search a rising
        // limit.
        per_page = std::max(1, static_cast<int>(page_template->child_count()));
    }

    if (page_template) {
        for (int i = 1; i <= screenCount; ++i) {
            host::Object* page = host::instantiate(*page_template, screenParentObj.get());
            // A failed copy is left out, so screen can be shorter than screenCount; later code
            // goes by the size of the list.
            if (!page) continue;
            page->set_name(host::cat("Screen_", i));
            screen.emplace_back(page);
        }
    }
    for (const auto& pr : screen) {
        host::Object* page = pr.get();
        if (!page) continue;
        for (host::Object* btn_obj : page->children()) {
            auto* btn = btn_obj->get_component<host::Button>();
            // The template's layout matters here: a button's first child is its highlight marker
            // and its second child carries the label.
            host::Object* marker = btn_obj->child(0);
            host::Object* label_obj = btn_obj->child(1);
            host::Text* label = label_obj ? label_obj->get_component<host::Text>() : nullptr;
            // The three lists grow together, with an empty entry where a part is missing, so level
            // n is at index n - 1 in each of them.
            btnLevels.emplace_back(btn);
            LevelTextCount.emplace_back(label);
            levelHighLighter.emplace_back(marker);
            ++totalCount;
            const int n = totalCount;
            // Hidden buttons past the limit are still counted and listed, which keeps the
            // numbering and the indexes intact.
            if (n > levelLimit) btn_obj->set_shown(false);
            // With 4 levels done, buttons 1 to 5 stay open and 6 onwards are locked.
            if (n > done + 1 && btn) btn->interactable = false;
            btn_obj->set_name(host::str(n));
            if (label) label->text = host::str(n);
        }
        // Each page is hidden once filled; show_page below opens the one that is wanted.
        page->set_shown(false);
    }

    // The page holding "LevelCount"; past the last page, the last one.
    host::log("--1");
    isFindDefaultScreen = false;
    // Stands when the loop finds no page, that is, when progress lies beyond the last one.
    int found = std::max(0, screenCount - 1);
    for (i1 = 0; i1 < screenCount; ++i1) {
        countTemp = per_page * (i1 + 1);
        host::log(host::cat("countTemp ", countTemp));
        // With 20 levels a page and 20 done, the first page fails (20 < 20) and the second passes
        // (20 < 40); it starts with level 21, the next to play.
        if (done < countTemp) {
            host::log("--");
            isFindDefaultScreen = true;
            found = i1;
            break;
        }
    }
    if (!screen.empty()) {
        // Limited to the pages really made, as found was worked out from screenCount.
        show_page(std::min(found, static_cast<int>(screen.size()) - 1));
        host::log("Added Screen");
    }
    // Must follow show_page, which sets the countScreenIndex it reads.
    set_page_buttons();
    SetHighLighter(current_selection());
}

void LevelSelectionHandler::on_enable() {
    // Dropped so that holder() looks the shared instance up again on each enabling.
    msh = nullptr;
    MMStatsHolder* h = holder();
    const int selection = current_selection();
    // Replaces a level tapped on an earlier visit with the next one to play.
    if (h) h->selectedLevelID = selection;
    // The highlight follows the selection back to the next level to play.
    if (!levelHighLighter.empty()) SetHighLighter(selection);
}

// The index is tested before anything is hidden, so a bad one leaves the current page on screen.
void LevelSelectionHandler::show_page(int index) {
    const host::Ref<host::Object>* page = host::at(screen, index);
    if (!page) return;
    set_shown(screen, false);
    countScreenIndex = index;
    set_shown(*page, true);
}

// Entry 0 of screenBtns goes back a page and entry 1 goes forward; a missing button is passed over
// silently.
void LevelSelectionHandler::set_button_interactable(std::size_t which, bool on) {
    if (host::Button* b = object_at(screenBtns, which)) b->interactable = on;
}

// Works out both buttons from the current page: on the first of three, back is off and forward is
// on; with a single page both are off.
void LevelSelectionHandler::set_page_buttons() {
    const int pages = static_cast<int>(screen.size());
    set_button_interactable(0, countScreenIndex > 0);
    set_button_interactable(1, countScreenIndex + 1 < pages);
}

void LevelSelectionHandler::BtnOnNextScreenClick() {
    if (countScreenIndex + 1 >= static_cast<int>(screen.size())) return;
    // Moving forward always leaves a page behind, so the back button can open whatever its state
    // was.
    set_button_interactable(0, true);
    show_page(countScreenIndex + 1);
    // Of three pages, arriving at index 2 turns the forward button off.
    if (countScreenIndex + 1 == static_cast<int>(screen.size())) set_button_interactable(1, false);
}

void LevelSelectionHandler::BtnOnPreviousScreenClick() {
    if (countScreenIndex <= 0) return;
    // The mirror of the forward move: there is now a page ahead, and back closes on reaching index
    // 0.
    set_button_interactable(1, true);
    show_page(countScreenIndex - 1);
    if (countScreenIndex == 0) set_button_interactable(0, false);
}

// Takes a zero-based index, despite the parameter's name. An index past the end marks the last
// button; a negative one is refused, with its label number in the message, and the old mark stays.
void LevelSelectionHandler::SetHighLighter(int levelCount) {
    if (levelHighLighter.empty()) return;
    const int last = static_cast<int>(levelHighLighter.size()) - 1;
    if (levelCount < 0) {
        refuse("LevelSelectionHandler: no level ", levelCount + 1);
        return;
    }
    levelCount = std::min(levelCount, last);
    set_shown(levelHighLighter, false);
    if (const host::Ref<host::Object>* mark = host::at(levelHighLighter, levelCount)) set_shown(*mark, true);
}

void LevelSelectionHandler::BtnOnLevelClick(int levelID) {
    MMStatsHolder* h = holder();
    // A level without a record is ignored before anything is stored, so the earlier choice stays
    // in force.
    if (!h || !h->Level(levelID)) return;
    h->selectedLevelID = levelID;
    OnLevelClickHightLevelIcon(levelID);
}

void LevelSelectionHandler::OnLevelClickHightLevelIcon(int levelID) {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->BtnClickSFX(2);
    // These marks come from the scene and are separate from the levelHighLighter ones made in
    // on_create. All are cleared first, so an index outside the list leaves none shown.
    set_shown(isSelectedLevels, false);
    if (const host::Ref<host::Object>* mark = host::at(isSelectedLevels, levelID)) set_shown(*mark, true);
    host::log("Clicked!");
}

void LevelSelectionHandler::TriggerGameplyaScene() {
    MMStatsHolder* h = holder();
    if (!h) {
        refuse("LevelSelectionHandler: no MMStatsHolder");
        return;
    }
    // Each link is needed for the next: the selected level gives its record, the record's envID
    // gives the scene name, and the loader takes that name. A gap anywhere returns before loading
    // starts.
    const _LevelStats* level = h->Level(h->selectedLevelID);
    if (!level) return;
    const std::string* scene = h->EnvScene(level->envID);
    if (!scene) return;
    ArenaSceneLoader* loader = host::shared(sceneLoader);
    if (!loader) {
        refuse("LevelSelectionHandler: no ArenaSceneLoader");
        return;
    }
    loader->LoadLevel(*scene);
    // Reached only after the loader has been called, so a start that was turned down above leaves
    // the flag as it was.
    host::prefs().set_int(key::MMTutorial, 1);
}

}  // namespace game
