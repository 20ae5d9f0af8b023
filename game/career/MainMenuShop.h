#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace game {

struct CoinsReward {
    HOST_RECORD_DECL
    std::string RewardName;
    int amount = 0;
};

struct DiamondReward {
    HOST_RECORD_DECL
    std::string RewardName;
    int amount = 0;
};

struct MedKit {
    HOST_RECORD_DECL
    std::string RewardName;
    int medKitPrice = 0;
    int medKitAmount = 0;
};

// The career menu's shop: tabs of coins, diamonds and med kits, and the rewarded videos that pay them.
class MainMenuShop : public host::Behaviour {
    HOST_COMPONENT(MainMenuShop, host::Behaviour)
public:
    static constexpr int videoCoins = 500;
    static constexpr int doubleVideoCoins = 1000;
    static constexpr int videoDiamonds = 10;

    host::Ref<host::Object> mainShopPanel;
    host::Ref<host::Object> adIsLoading;
    std::vector<host::Ref<host::Object>> shoppanels;
    std::vector<host::Ref<host::Object>> selectionOutline;
    host::Ref<host::Object> SingleRewardPanel;
    host::Ref<host::Object> DoubleRewardPanel;
    std::vector<::game::CoinsReward> coins;
    std::vector<::game::DiamondReward> diamond;
    std::vector<::game::MedKit> _MedKits;

    void SelectShop(int shop);
    void OffShopScreen();
    void HideShop();
    void MedKitPlus(int i);
    void CoinReward(int i);
    void DaimondReward(int i);
    void MedKitRewardVideo();
    void RewardedVideo();
    void DoubleRewardedVideo();
    void RewardedVideoDiamond();
    // The rewarded videos' rewards.
    void CoinReward();
    void DoubleReward();
    void DiamondReward();
    void MedReward();

private:
    // Plays a rewarded video whose reward is the named operation; skipped without an ad handler.
    void Video(void (MainMenuShop::*reward)());
};

}  // namespace game
