/*
 * Chooses which scene objects to show from the stored mode number, and sets the time scale and
 * music volume on the scene's first frame. The second component supplies that number: playMode
 * stores it in SaveData, so the choice has to be made before the first component's first frame
 * reads it.
 */
#include "game/city/EnableGameScene.h"

#include "game/ads/AdsLogHelper.h"
#include "game/audio_loading/SoundsManager.h"
#include "game/city/city_common.h"
#include "game/profile/Keys.h"
#include "game/profile/SaveData.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/audio.h"

namespace game {

host::ClassSlot<EnableGameScene> EnableGameScene::instance;
host::ClassSlot<MyModeSelection> MyModeSelection::instance;

HOST_REGISTER(EnableGameScene) {
    r.slot<&EnableGameScene::instance>("instance");
    r.field<&EnableGameScene::mainMenu>("mainMenu");
    r.field<&EnableGameScene::BetaM>("BetaM");
    r.field<&EnableGameScene::EnableObjects>("EnableObjects");
    r.field<&EnableGameScene::EnableObjectsBank>("EnableObjectsBank");
    r.op<&EnableGameScene::ActiveObjects>("ActiveObjects");
    r.op<&EnableGameScene::StartMusic>("StartMusic");
}

HOST_REGISTER(MyModeSelection) {
    r.slot<&MyModeSelection::instance>("instance");
    r.op<&MyModeSelection::playMode>("playMode");
    r.op<&MyModeSelection::BackMode>("BackMode");
}

void EnableGameScene::on_first_frame() {
    instance = this;
    const int mode = SaveData::instance().ModeID();
    const auto& objects = mode == 1 ? EnableObjects : EnableObjectsBank;
    // Mode 1 shows EnableObjects and mode 3 shows EnableObjectsBank; with any other number both
    // lists stay as the scene has them.
    if (mode == 1 || mode == 3)
        for (const auto& r : objects)
            if (host::Object* o = r.get()) {
                host::World::current().set_time_scale(1.0f);
                o->set_shown(true);
            }
    // BetaM wins over mainMenu when both are set. Neither of these two branches schedules
    // StartMusic.
    if (BetaM) {
        set_music_volume(0.0f);
    } else if (mainMenu) {
        set_music_volume(0.65f);
    } else {
        invoke("StartMusic", 0.5);
        set_music_volume(0.65f);
    }
}

// Without a SoundsManager the scene plays no music.
void EnableGameScene::StartMusic() {
    if (SoundsManager* s = host::shared(SoundsManager::instance)) s->SetAudio(Audio_Type::BGgp);
}

void MyModeSelection::on_create() {
    instance = this;
}

void MyModeSelection::on_first_frame() {
    host::World::current().set_time_scale(1.0f);
    host::AudioListener::set_paused(false);
    AdsLogHelper::LogEvent("ModeSelection");
}

void MyModeSelection::playMode(int modeID) {
    SaveData::instance().ModeID(modeID);
    // SaveData receives any number, but the preference is written for 1 to 4 only: playMode(7)
    // leaves the preference stored earlier in place.
    if (modeID >= 1 && modeID <= 4) host::prefs().set_int(key::Mode, modeID);
}

}  // namespace game
