/*
 * Maps balances and selections straight onto store keys, and announces coin and gem changes
 * through events. The getters supply the value for a missing key: 1 for Level and ModeID, 0 for
 * the others. CurrentLevel and CurrentPlayer are different, living only in the shared object and
 * not in the store.
 */
#include "game/profile/SaveData.h"

#include <memory>

#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Ref.h"

namespace game {

namespace {
host::ClassValue<std::shared_ptr<SaveData>>& slot() {
    static host::ClassValue<std::shared_ptr<SaveData>> s;
    return s;
}
}  // namespace

HOST_RECORD(SaveData) {
    r.field<&SaveData::CurrentLevel>("CurrentLevel");
    r.field<&SaveData::CurrentPlayer>("CurrentPlayer");
}

HOST_STATICS(SaveData) {
    r.value_at<&SaveData::IfCreated>("instance");
}

SaveData& SaveData::instance() {
    auto& s = slot();
    if (!s.get()) s = std::make_shared<SaveData>();
    return *s.get();
}

SaveData* SaveData::IfCreated() {
    return slot().get().get();
}

int SaveData::Coins() const {
    return host::prefs().get_int(key::coins, 0);
}
// Stores before raising, so a listener that calls Coins() already sees the new balance. The event
// is raised even if the value is unchanged.
void SaveData::Coins(int v) {
    host::prefs().set_int(key::coins, v);
    if (!allCashUpdate_.empty()) allCashUpdate_.raise();
}
int SaveData::Gems() const {
    return host::prefs().get_int(key::gems, 0);
}
void SaveData::Gems(int v) {
    host::prefs().set_int(key::gems, v);
    if (!allGemsUpdate_.empty()) allGemsUpdate_.raise();
}
int SaveData::finalPlayer() const {
    return host::prefs().get_int(key::selectedPlayer, 0);
}
// Raises no event, so a display of the selected player must read it again by itself.
void SaveData::finalPlayer(int v) {
    host::prefs().set_int(key::selectedPlayer, v);
}
int SaveData::Level() const {
    return host::prefs().get_int(key::Level, 1);
}
void SaveData::Level(int v) {
    host::prefs().set_int(key::Level, v);
}
int SaveData::ModeID() const {
    return host::prefs().get_int(key::playMode, 1);
}
void SaveData::ModeID(int v) {
    host::prefs().set_int(key::playMode, v);
}

}  // namespace game
