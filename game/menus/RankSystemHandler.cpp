/*
 * Lays out the kill and headshot boards from the records RankBoardSource puts in PlayerKillsRank.
 * SetUserFetchedDataInScroll starts one sequence per board; each waits a frame, sorts its list and
 * passes the records one by one to its Generate method, which makes a row, stores the player's own
 * rank and redraws the summary. killLimit and headshotLimit count rows across calls, so
 * BtnRefreshUserRanks has to reset them before the next answer. A failed request, or fewer than
 * three kill rows, brings up the network panel.
 */
#include "game/menus/RankSystemHandler.h"

#include <algorithm>

#include "game/common/checked.h"
#include "game/common/shown.h"
#include "game/menus/MMHandler.h"
#include "game/profile/Keys.h"
#include "game/profile/PlayerStatsSetterScript.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<RankSystemHandler> RankSystemHandler::Instance;

HOST_REGISTER(RankSystemHandler) {
    r.slot<&RankSystemHandler::Instance>("Instance");
    r.field<&RankSystemHandler::PlayerKillsRank>("PlayerKillsRank");
    r.field<&RankSystemHandler::PlayerHeadshotRank>("PlayerHeadshotRank");
    r.field<&RankSystemHandler::scrollViewKillsRank>("scrollViewKillsRank");
    r.field<&RankSystemHandler::scrollViewHeadshotRank>("scrollViewHeadshotRank");
    r.field<&RankSystemHandler::scrollContentKillsRank>("scrollContentKillsRank");
    r.field<&RankSystemHandler::scrollContentHeadshotRank>("scrollContentHeadshotRank");
    r.field<&RankSystemHandler::killsRankItem>("killsRankItem");
    r.field<&RankSystemHandler::headshotRankItem>("headshotRankItem");
    r.field<&RankSystemHandler::killsRankHolder>("killsRankHolder");
    r.field<&RankSystemHandler::HeadshotRankHolder>("HeadshotRankHolder");
    r.field<&RankSystemHandler::loadingKill>("loadingKill");
    r.field<&RankSystemHandler::loadingHeadshot>("loadingHeadshot");
    r.field<&RankSystemHandler::killsName>("killsName");
    r.field<&RankSystemHandler::killsCount>("killsCount");
    r.field<&RankSystemHandler::killsFlag>("killsFlag");
    r.field<&RankSystemHandler::killRankID>("killRankID");
    r.field<&RankSystemHandler::headshotName>("headshotName");
    r.field<&RankSystemHandler::headshotCount>("headshotCount");
    r.field<&RankSystemHandler::headshotFlag>("headshotFlag");
    r.field<&RankSystemHandler::rankID>("rankID");
    r.field<&RankSystemHandler::killPlayerDataHolder>("killPlayerDataHolder");
    r.field<&RankSystemHandler::headshotPlayerDataHolder>("headshotPlayerDataHolder");
    r.field<&RankSystemHandler::killRanks>("killRanks");
    r.field<&RankSystemHandler::headshotRanks>("headshotRanks");
    r.field<&RankSystemHandler::killFlair>("killFlair");
    r.field<&RankSystemHandler::headshotFlair>("headshotFlair");
    r.state<&RankSystemHandler::killLimit>("killLimit");
    r.state<&RankSystemHandler::headshotLimit>("headshotLimit");
    r.field<&RankSystemHandler::networkUnAvailablePanel>("networkUnAvailablePanel");
    r.field<&RankSystemHandler::errorPanelText>("errorPanelText");
    r.field<&RankSystemHandler::errorMessages>("errorMessages");
    r.field<&RankSystemHandler::btnRefresh>("btnRefresh");
    r.op<&RankSystemHandler::SetUserFetchedDataInScroll>("SetUserFetchedDataInScroll");
    r.op<&RankSystemHandler::TriggerNetworkUnAvaiablePanel>("TriggerNetworkUnAvaiablePanel");
    r.op<&RankSystemHandler::BtnRefreshUserRanks>("BtnRefreshUserRanks");
    r.op<&RankSystemHandler::EnableBtnRefresh>("EnableBtnRefresh");
}

const host::Picture* FlagPicture(int flagID) {
    MMHandler* menu = host::shared(MMHandler::instance);
    if (!menu) return nullptr;
    // The lookup gives a pointer to the list element, which is a pointer itself, so an unknown id
    // has to be caught before the second dereference.
    const host::Picture* const* p = host::at(menu->flagsSprites, flagID);
    return p ? *p : nullptr;
}

bool IsOwnRecord(const std::string& name, int flagID) {
    host::Prefs& p = host::prefs();
    // Compared with the profile as it is now: an entry built before the player changed name or
    // flag no longer counts as the player's own.
    return name == p.get_string(key::PlayerName) && flagID == p.get_int(key::SelectedFlagID);
}

namespace {

// Sorts highest first by the member `count` points to, so one function serves both boards. Equal
// counts keep their order: kills of 30, 20 and 20 become ranks 1, 2 and 3 in list order.
void stable_by(std::vector<PlayerRankInfo>& list, int PlayerRankInfo::*count) {
    std::stable_sort(list.begin(), list.end(), [count](const PlayerRankInfo& a, const PlayerRankInfo& b) {
        return a.*count > b.*count;
    });
}

void scroll_to_top(const host::Ref<host::ScrollRect>& view) {
    if (host::ScrollRect* s = view.get()) s->set_vertical_normalized_position(1.0f);
}

// Shows the medal of ranks 1 to 3 and the glow; every other medal, and the glow below rank 3, hidden.
void show_medal(const std::vector<host::Ref<host::Object>>& medals, const host::Ref<host::Object>& glow,
                int rank) {
    // Hiding everything first lets rank 0, passed on refresh, clear the medals, and keeps medal 2
    // from staying lit when the rank rises to 1.
    set_shown(medals, false);
    set_shown(glow, false);
    if (rank < 1 || rank > 3) return;
    set_shown(glow, true);
    // Ranks count from 1 and the list from 0, so rank 3 shows medals[2].
    if (host::Object* m = object_at(medals, rank - 1)) m->set_shown(true);
}

}  // namespace

void RankSystemHandler::on_create() {
    Instance.claim_if_empty(this);
}

void RankSystemHandler::SetUserFetchedDataInScroll() {
    // The order matters: the headshot sequence copies PlayerKillsRank and its check reads
    // killLimit, so the kills sequence has to do its work first.
    start_sequence(SetKillsRank());
    start_sequence(SetHeadshotsRank());
}

host::Sequence RankSystemHandler::SetKillsRank() {
    co_await host::next_frame();
    set_shown(killsRankHolder, true);
    // Sorts the member list itself, not a copy. SetHeadshotsRank starts from this order, so
    // records with equal headshots stay ranked by kills.
    stable_by(PlayerKillsRank, &PlayerRankInfo::playerKills);
    const std::vector<PlayerRankInfo> records = PlayerKillsRank;
    for (std::size_t i = 0; i < records.size(); ++i)
        GenerateKillsRankItem(static_cast<int>(i) + 1, records[i].playerName, records[i].playerFlagID,
                              records[i].playerKills, 99);
    scroll_to_top(scrollViewKillsRank);
    set_shown(loadingKill, false);
}

host::Sequence RankSystemHandler::SetHeadshotsRank() {
    co_await host::next_frame();
    // The headshot board starts from the kills list as the kills board left it this frame.
    PlayerHeadshotRank = PlayerKillsRank;
    set_shown(HeadshotRankHolder, true);
    stable_by(PlayerHeadshotRank, &PlayerRankInfo::playerHeadshots);
    const std::vector<PlayerRankInfo> records = PlayerHeadshotRank;
    for (std::size_t i = 0; i < records.size(); ++i)
        GenerateHeadshotRankItem(static_cast<int>(i) + 1, records[i].playerName, records[i].playerFlagID,
                                 records[i].playerHeadshots, 99);
    // An empty answer makes no row, so no row checks it.
    if (records.empty()) CheckBoardsFilled();
    scroll_to_top(scrollViewHeadshotRank);
    set_shown(loadingHeadshot, false);
}

// Copies the template under the board's content and fills in the copy. The callers ignore the
// result and have already counted the row, so a null return costs one row and leaves the later
// ranks as they are.
host::Object* RankSystemHandler::MakeRow(const host::Ref<host::Object>& item,
                                         const host::Ref<host::Object>& content, int rank,
                                         const std::string& name, int flagID, int count) {
    host::Object* original = item.get();
    host::Object* parent = content.get();
    if (!original || !parent) {
        refuse("RankSystemHandler: no row template or board content");
        return nullptr;
    }
    host::Object* row = host::instantiate(*original, parent);
    if (!row) return nullptr;
    row->set_name(host::cat("Rank_", rank));
    // Shown explicitly, so the template itself can stay hidden in the scene.
    row->set_shown(true);
    if (auto* setter = row->get_component<PlayerStatsSetterScript>()) {
        setter->SetPlayerData(rank, name, FlagPicture(flagID), count);
        // Both sets are cleared before the rank's own pair is lit, so rows from rank 4 down show
        // neither icon nor glow, whatever the template had on.
        set_shown(setter->icons, false);
        set_shown(setter->flairs, false);
        if (rank >= 1 && rank <= 3) {
            if (host::Object* icon = object_at(setter->icons, rank - 1)) icon->set_shown(true);
            if (host::Object* glow = object_at(setter->flairs, rank - 1)) glow->set_shown(true);
        }
    }
    return row;
}

void RankSystemHandler::GenerateKillsRankItem(int itemNumber, std::string playerName, int playerFlagID,
                                              int playerKills, int limit) {
    const bool own = IsOwnRecord(playerName, playerFlagID);
    // With limit 99 the 100th record still gets a row, because 99 < 99 is false; the 101st finds
    // killLimit at 100 and gets none. Its rank is stored all the same, so a player in place 140
    // reads 140 in the summary.
    if (limit < killLimit) {
        if (own) host::prefs().set_int(key::PlayerKillRank, itemNumber);
        RefreshKillsSummary();
        return;
    }
    ++killLimit;
    MakeRow(killsRankItem, scrollContentKillsRank, itemNumber, playerName, playerFlagID, playerKills);
    // Stored before the refresh, because the summary reads the rank back from the prefs.
    if (own) host::prefs().set_int(key::PlayerKillRank, itemNumber);
    RefreshKillsSummary();
}

void RankSystemHandler::GenerateHeadshotRankItem(int itemNumber, std::string playerName, int playerFlagID,
                                                 int playerKills, int limit) {
    if (limit < headshotLimit) {
        RefreshHeadshotSummary();
        return;
    }
    ++headshotLimit;
    MakeRow(headshotRankItem, scrollContentHeadshotRank, itemNumber, playerName, playerFlagID, playerKills);
    if (IsOwnRecord(playerName, playerFlagID)) host::prefs().set_int(key::PlayerHeadshotRank, itemNumber);
    RefreshHeadshotSummary();
    CheckBoardsFilled();
}

// Draws from the prefs and not from the record being laid out, so it can run after any record.
// Until the player's own record comes up, it shows the rank stored by an earlier answer.
void RankSystemHandler::RefreshKillsSummary() {
    host::Prefs& p = host::prefs();
    if (host::Text* t = killsName.get()) t->text = p.get_string(key::PlayerName);
    if (host::Text* t = killsCount.get()) t->text = host::str(p.get_int(key::PlayerKills));
    if (host::Image* i = killsFlag.get()) i->picture = FlagPicture(p.get_int(key::SelectedFlagID));
    const int rank = p.get_int(key::PlayerKillRank);
    if (host::Text* t = killRankID.get()) t->text = host::str(rank);
    show_medal(killRanks, killFlair, rank);
}

void RankSystemHandler::RefreshHeadshotSummary() {
    host::Prefs& p = host::prefs();
    if (host::Text* t = headshotName.get()) t->text = p.get_string(key::PlayerName);
    if (host::Text* t = headshotCount.get()) t->text = host::str(p.get_int(key::PlayerHeadshots));
    if (host::Image* i = headshotFlag.get()) i->picture = FlagPicture(p.get_int(key::SelectedFlagID));
    const int rank = p.get_int(key::PlayerHeadshotRank);
    if (host::Text* t = rankID.get()) t->text = host::str(rank);
    show_medal(headshotRanks, headshotFlair, rank);
}

void RankSystemHandler::CheckBoardsFilled() {
    // The kills board is filled before the headshot rows call this, so killLimit is final and each
    // call decides the same way. Three kill rows reveal both summaries; with two, the error text
    // and network panel appear instead.
    if (killLimit > 2) {
        set_shown(killPlayerDataHolder, true);
        set_shown(headshotPlayerDataHolder, true);
        return;
    }
    ShowError(1);
    set_shown(networkUnAvailablePanel, true);
}

void RankSystemHandler::ShowError(int index) {
    const std::string* message = host::at(errorMessages, index);
    // An index without a message blanks the text, so an earlier error doesn't linger.
    if (host::Text* t = errorPanelText.get()) t->text = message ? *message : std::string();
}

// The path of a failed request: RankBoardSource calls this instead of filling the list. The next
// refresh hides the panel again.
void RankSystemHandler::TriggerNetworkUnAvaiablePanel() {
    set_shown(networkUnAvailablePanel, true);
    set_shown(killsRankHolder, false);
    set_shown(HeadshotRankHolder, false);
}

void RankSystemHandler::BtnRefreshUserRanks() {
    // An answer still being laid out belongs to the lists cleared here.
    stop_all_sequences();
    // Without this reset the counts would run on from the last answer: after a full board of 100,
    // the next answer would make no rows.
    killLimit = 0;
    headshotLimit = 0;
    if (host::Button* b = btnRefresh.get()) b->interactable = false;
    // The button unlocks after 5 s whether or not the answer has come by then.
    invoke("EnableBtnRefresh", 5.0);
    show_medal(killRanks, killFlair, 0);
    show_medal(headshotRanks, headshotFlair, 0);
    for (const host::Ref<host::Object>* content : {&scrollContentKillsRank, &scrollContentHeadshotRank})
        if (host::Object* c = content->get())
            for (host::Object* row : c->children()) host::remove(row);
    // The lists are only emptied here; RankBoardSource refills them when it answers its own Fetch.
    PlayerKillsRank.clear();
    PlayerHeadshotRank.clear();
    set_shown(killsRankHolder, false);
    set_shown(HeadshotRankHolder, false);
    set_shown(killPlayerDataHolder, false);
    set_shown(headshotPlayerDataHolder, false);
    set_shown(networkUnAvailablePanel, false);
    // Each loading sign stays up until its board's sequence has laid out the rows and hides it.
    set_shown(loadingKill, true);
    set_shown(loadingHeadshot, true);
}

void RankSystemHandler::EnableBtnRefresh() {
    if (host::Button* b = btnRefresh.get()) b->interactable = true;
}

}  // namespace game
