#pragma once

#include <string>
#include <vector>

#include "game/profile/MMStatsHolder.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// The kill and headshot rank boards: up to 100 rows each from the fetched records, medals for the top
// three, and a summary of the player's own entry, whose ranks are kept in "PlayerKillRank" and
// "PlayerHeadshotRank".
class RankSystemHandler : public host::Behaviour {
    HOST_COMPONENT(RankSystemHandler, host::Behaviour)
public:
    static host::ClassSlot<RankSystemHandler> Instance;

    std::vector<PlayerRankInfo> PlayerKillsRank;
    std::vector<PlayerRankInfo> PlayerHeadshotRank;

    host::Ref<host::ScrollRect> scrollViewKillsRank, scrollViewHeadshotRank;
    host::Ref<host::Object> scrollContentKillsRank, scrollContentHeadshotRank;
    host::Ref<host::Object> killsRankItem, headshotRankItem;  // the row templates
    host::Ref<host::Object> killsRankHolder, HeadshotRankHolder;
    host::Ref<host::Object> loadingKill, loadingHeadshot;

    host::Ref<host::Text> killsName, killsCount, killRankID;
    host::Ref<host::Image> killsFlag;
    host::Ref<host::Text> headshotName, headshotCount, rankID;
    host::Ref<host::Image> headshotFlag;
    host::Ref<host::Object> killPlayerDataHolder, headshotPlayerDataHolder;
    std::vector<host::Ref<host::Object>> killRanks, headshotRanks;
    host::Ref<host::Object> killFlair, headshotFlair;

    int killLimit = 0;
    int headshotLimit = 0;

    host::Ref<host::Object> networkUnAvailablePanel;
    host::Ref<host::Text> errorPanelText;
    std::vector<std::string> errorMessages;
    host::Ref<host::Button> btnRefresh;

    void on_create() override;

    void SetUserFetchedDataInScroll();
    void TriggerNetworkUnAvaiablePanel();
    void BtnRefreshUserRanks();
    void EnableBtnRefresh();
    void GenerateKillsRankItem(int itemNumber, std::string playerName, int playerFlagID, int playerKills,
                               int limit);
    void GenerateHeadshotRankItem(int itemNumber, std::string playerName, int playerFlagID, int playerKills,
                                  int limit);

private:
    host::Sequence SetKillsRank();
    host::Sequence SetHeadshotsRank();
    // Makes row `rank` of a board from its template; null when there is no template or content.
    host::Object* MakeRow(const host::Ref<host::Object>& item, const host::Ref<host::Object>& content,
                          int rank, const std::string& name, int flagID, int count);
    void RefreshKillsSummary();
    void RefreshHeadshotSummary();
    void CheckBoardsFilled();
    void ShowError(int index);
};

// The flag picture of a flag id, from the main menu's pictures; null (no picture) for an id it has not.
const host::Picture* FlagPicture(int flagID);
// Whether a board record is the player's own: same name and same flag as the profile's.
bool IsOwnRecord(const std::string& name, int flagID);

}  // namespace game
