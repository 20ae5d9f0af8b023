#include "game/profile/SaveData.h"

#include <memory>

#include "host/Prefs.h"
#include "host/Ref.h"

namespace game {

SaveData& SaveData::instance() {
    static host::ClassValue<std::shared_ptr<SaveData>> slot;
    if (!slot.get()) slot = std::make_shared<SaveData>();
    return *slot.get();
}

int SaveData::Coins() const {
    return host::prefs().get_int("coins", 0);
}
void SaveData::Coins(int v) {
    host::prefs().set_int("coins", v);
    if (!allCashUpdate_.empty()) allCashUpdate_.raise();
}
int SaveData::Gems() const {
    return host::prefs().get_int("gems", 0);
}
void SaveData::Gems(int v) {
    host::prefs().set_int("gems", v);
    if (!allGemsUpdate_.empty()) allGemsUpdate_.raise();
}
int SaveData::finalPlayer() const {
    return host::prefs().get_int("selectedPlayer", 0);
}
void SaveData::finalPlayer(int v) {
    host::prefs().set_int("selectedPlayer", v);
}
int SaveData::Level() const {
    return host::prefs().get_int("Level", 1);
}
void SaveData::Level(int v) {
    host::prefs().set_int("Level", v);
}
int SaveData::ModeID() const {
    return host::prefs().get_int("playMode", 1);
}
void SaveData::ModeID(int v) {
    host::prefs().set_int("playMode", v);
}

}  // namespace game
