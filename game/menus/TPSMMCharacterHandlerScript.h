#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/ui.h"

namespace game {

// The character screen of the main menu: views each character on the menu stage (its own objects, its
// body material, three stat bars and the camera's character pose), buys locked ones with coins and selects
// the one to play ("CharacterSelected"). The character on view goes to the selection holder while the
// screen is open; once it closes, the holder has the selected one again.
class TPSMMCharacterHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TPSMMCharacterHandlerScript, host::Behaviour)
public:
    // "weaponEquipAnimID" on the camera rig.
    static constexpr int idle_pose = 0;
    static constexpr int character_pose = 4;
    static constexpr int no_character = 10;

    std::vector<host::Ref<host::Object>> characterObj;
    std::vector<const host::Material*> bodyMat;
    host::Ref<host::Renderer> playerBody;
    host::Ref<host::Animator> playerMainAnim;
    host::Ref<host::Animator> mmPlayercameraAnim;
    host::Ref<host::Text> tag;
    std::string tagName;
    std::vector<host::Ref<host::Text>> specTM;
    std::vector<std::string> specNames;
    std::vector<host::Ref<host::Image>> specialitiesFiller;
    std::vector<float> agality, power, recoveryPower;
    std::vector<host::Ref<host::Object>> highlighter;
    host::Ref<host::Text> btnSelectCharacterText;
    std::vector<std::string> characterStatusTag;
    std::vector<int> inGameBuyingAmount;
    host::Ref<host::Text> btnInGameAmountText;
    host::Ref<host::Object> buyingDataHolder;
    host::Ref<host::Object> selectionDataHolder;
    host::Ref<host::Object> isLocked;
    host::Ref<host::Object> notEnoughCashPanel;
    host::Ref<host::Text> coinsCounter;
    int selectedCharacter = 0;
    int selectedPlayer = no_character;
    int equipedPlayerID = 3;

    void on_enable() override;
    void on_disable() override;

    void SelectCharacterByTheirID(int characterID);
    void OnCharacterSelectClick();
    void BtnOnInGameBuy();
    void DisablingNotEnoughCashPanel();
    void SetToIdleCamState();
    void ToSetDefaultCharcter(int characterID);
    void BtnNext() {}

private:
    // Whether the id names a character of the screen's lists (refused when not).
    bool known(int characterID) const;
    void set_pose(int pose) const;
    // Steps of a view shared with dressing the stage; returns whether the character is owned.
    bool show_panels(int characterID, bool lock_mark);
    void dress(int characterID);
};

// Sits on the menu character; no behaviour of its own.
class MMTPSPlayerHandlerScript : public host::Behaviour {
    HOST_COMPONENT(MMTPSPlayerHandlerScript, host::Behaviour)
};

}  // namespace game
