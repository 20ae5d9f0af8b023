#include "game/profile/Preferences.h"

#include "host/Prefs.h"
#include "host/Ref.h"

namespace game {

namespace {
host::ClassValue<std::shared_ptr<Preferences>>& record() {
    static host::ClassValue<std::shared_ptr<Preferences>> r;
    return r;
}
}  // namespace

Preferences& Preferences::Instance() {
    auto& r = record();
    if (!r.get()) r = std::make_shared<Preferences>();
    return *r.get();
}

bool Preferences::IsCreated() {
    return static_cast<bool>(record().get());
}

void Preferences::ReloadIfCreated() {
    if (auto& p = record().get()) p->Load();
}

// The load reads with the plain missing-key rule, so on a fresh profile the values above never survive.
Preferences::Preferences() {
    Load();
}

void Preferences::Load() {
    const host::Prefs& s = host::prefs();
    _sound = s.get_int("_sound");
    _soundVolume = s.get_float("_soundVolume");
    _music = s.get_int("_music");
    _musicVolume = s.get_float("_musicVolume");
    _graphicSelection = s.get_int("_graphicSelection");
    _Levels = s.get_int("_levels");
    _LevelUnlockCareerMode = s.get_int("_LevelUnlockCareerMode");
    _totalKill = s.get_int("TotalKill");
    _shirtID = s.get_int("shirtID");
    _TshirtID = s.get_int("TshirtID");
    _PantID = s.get_int("PantID");
    _ShoesID = s.get_int("shoesID");
    _score = s.get_int("_score");
    _medKit = s.get_int("_medKit");
    _guns = s.get_int("Guns");
    _diamond = s.get_int("_diamond");
    _Mode = s.get_int("_Mode");
    _MegaLevel = s.get_int("_megaLevel");
    _Greanade = s.get_int("_Greanade");
    _Weather = s.get_int("_Weather");
    _isGunUnlocked = s.get_int("GunsUnlocked");
}

void Preferences::Save() const {
    host::Prefs& s = host::prefs();
    s.set_int("_sound", _sound);
    s.set_float("_soundVolume", _soundVolume);
    s.set_int("_music", _music);
    s.set_float("_musicVolume", _musicVolume);
    s.set_int("_graphicSelection", _graphicSelection);
    s.set_int("Guns", _guns);
    s.set_int("GunsUnlocked", _isGunUnlocked);
    s.set_int("_levels", _Levels);
    s.set_int("_LevelUnlockCareerMode", _LevelUnlockCareerMode);
    s.set_int("_Mode", _Mode);
    s.set_int("_score", _score);
    s.set_int("_medKit", _medKit);
    s.set_int("_diamond", _diamond);
    s.set_int("shirtID", _shirtID);
    s.set_int("TshirtID", _TshirtID);
    s.set_int("PantID", _PantID);
    s.set_int("shoesID", _ShoesID);
    s.set_int("_megaLevel", _MegaLevel);
    s.set_int("_Greanade", _Greanade);
    s.set_int("_Weather", _Weather);
    s.set_int("TotalKill", _totalKill);
}

void Preferences::Reset() {
    host::Prefs& s = host::prefs();
    s.delete_all();
    s.save();
    Load();
}

}  // namespace game
