#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

class MMStatsHolder;
class ArenaSceneLoader;

// The solo level screen: pages of level buttons built once, every level up to the next unplayed one
// open, the current one highlighted.
class LevelSelectionHandler : public host::Behaviour {
    HOST_COMPONENT(LevelSelectionHandler, host::Behaviour)
public:
    host::Ref<MMStatsHolder> msh;
    // One page; its children are the level buttons (child 0 highlighter, child 1 number text).
    host::Ref<host::Object> screenPrefab;
    host::Ref<host::Object> screenParentObj;
    int screenCount = 1;
    int levelLimit = 100;
    int multiplier = 26;
    std::vector<host::Ref<host::Object>> screen;
    std::vector<host::Ref<host::Button>> btnLevels;
    std::vector<host::Ref<host::Text>> LevelTextCount;
    std::vector<host::Ref<host::Object>> levelHighLighter;
    int totalCount = 0;
    std::vector<host::Ref<host::Button>> screenBtns;
    int countScreenIndex = 0;
    bool isFindDefaultScreen = false;
    int countTemp = 0;
    int i1 = 0;
    std::vector<host::Ref<host::Object>> isSelectedLevels;
    host::Ref<ArenaSceneLoader> sceneLoader;
    host::Ref<host::Object> loadingScreen, loadingBar, levelHolderContent;
    int demoScreenID = 0;
    std::vector<const host::Picture*> levelBtnSprites;

    void on_create() override;
    void on_enable() override;

    void BtnOnNextScreenClick();
    void BtnOnPreviousScreenClick();
    void SetHighLighter(int levelCount);
    void BtnOnLevelClick(int levelID);
    void OnLevelClickHightLevelIcon(int levelID);
    void TriggerGameplyaScene();
    void SetUISHinny(int /*btnID*/) {}
    void OnEnvClickByID(int /*env_ID*/) {}
    void HighlightedCurrentLevelIcon(int /*levelID*/) {}
    void LockAllLevel() {}
    void UnlockLevel(std::string /*envTag*/) {}

private:
    MMStatsHolder* holder();
    // "LevelCount" as a selection: clamped to the level records there are.
    int current_selection();
    void show_page(int index);
    void set_page_buttons();
    void set_button_interactable(std::size_t which, bool on);
};

}  // namespace game
