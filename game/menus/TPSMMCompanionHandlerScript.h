#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/ui.h"

namespace game {

// The companion screen of the main menu: one companion model on the stage, each companion a material of
// it. The player views companions, buys locked ones with coins and selects one ("SelectedCompanion").
class TPSMMCompanionHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TPSMMCompanionHandlerScript, host::Behaviour)
public:
    static constexpr int no_companion = 10;
    // Stored selections from 0 up to this one are the match's; any other opens on companion 0.
    static constexpr int last_selectable = 4;

    host::Ref<host::Object> foxModel;
    host::Ref<host::Renderer> foxBody;
    std::vector<const host::Material*> companionMat;
    host::Ref<host::Animator> foxAnim;
    host::Ref<host::Animator> mmPlayercameraAnim;
    host::Ref<host::Text> tag;
    std::string tagName;
    std::vector<host::Ref<host::Text>> specTM;
    std::vector<std::string> specText;
    std::vector<host::Ref<host::Image>> fillers;
    std::vector<float> power, stamina, agality;
    std::vector<host::Ref<host::Object>> highLighter;
    std::vector<std::string> companionTags;
    std::vector<int> companionInGameAmount;
    host::Ref<host::Text> inGameCashTM;
    host::Ref<host::Object> companionBuyingHolder;
    host::Ref<host::Object> companionNextHolder;
    host::Ref<host::Object> isLocked;
    host::Ref<host::Object> notEnoughCashPanel;
    host::Ref<host::Text> coinsCounter;
    host::Ref<host::Text> selectTM;
    int selectedCompanion = no_companion;
    bool isOnce = false;

    void on_enable() override;
    void on_first_frame() override;
    void on_disable() override;

    void ChangeCompanionByID(int companionID);
    void BtnSelect();
    void BtnOnBuyInGame();
    void DisablingNotEnoughCashPanel();
    void BtnNext() {}

private:
    void view(int companionID);
};

}  // namespace game
