/*
 * Caches 21 profile values in one shared record and mirrors them to the host's preference store.
 * Instance() makes the record on first use and its constructor loads it; from then on getters read
 * memory, and each setter changes one field and has Save write all of them. A key changed directly
 * in the store is therefore overwritten by the next setter, unless ReloadIfCreated has run in
 * between.
 */
#include "game/profile/Preferences.h"

#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Ref.h"

namespace game {

namespace {
// Holds the record, and stays null until Instance() fills it. As a function-local static it is
// built at the first call, so it doesn't depend on the initialization order of other files.
host::ClassValue<std::shared_ptr<Preferences>>& record() {
    static host::ClassValue<std::shared_ptr<Preferences>> r;
    return r;
}
}  // namespace

HOST_RECORD(Preferences) {
    r.field<&Preferences::_sound>("_sound");
    r.field<&Preferences::_soundVolume>("_soundVolume");
    r.field<&Preferences::_music>("_music");
    r.field<&Preferences::_musicVolume>("_musicVolume");
    r.field<&Preferences::_graphicSelection>("_graphicSelection");
    r.field<&Preferences::_Levels>("_Levels");
    r.field<&Preferences::_LevelUnlockCareerMode>("_LevelUnlockCareerMode");
    r.field<&Preferences::_totalKill>("_totalKill");
    r.field<&Preferences::_shirtID>("_shirtID");
    r.field<&Preferences::_TshirtID>("_TshirtID");
    r.field<&Preferences::_PantID>("_PantID");
    r.field<&Preferences::_ShoesID>("_ShoesID");
    r.field<&Preferences::_score>("_score");
    r.field<&Preferences::_medKit>("_medKit");
    r.field<&Preferences::_guns>("_guns");
    r.field<&Preferences::_diamond>("_diamond");
    r.field<&Preferences::_Mode>("_Mode");
    r.field<&Preferences::_MegaLevel>("_MegaLevel");
    r.field<&Preferences::_Greanade>("_Greanade");
    r.field<&Preferences::_Weather>("_Weather");
    r.field<&Preferences::_isGunUnlocked>("_isGunUnlocked");
}

HOST_STATICS(Preferences) {
    r.value_at<&Preferences::IfCreated>("Instance");
}

// Creates the record whenever the slot is null, so callers need no check of their own. The slot
// keeps ownership; callers get a plain reference.
Preferences& Preferences::Instance() {
    auto& r = record();
    if (!r.get()) r = std::make_shared<Preferences>();
    return *r.get();
}

// The first get() reaches the shared pointer and the second the raw one, so the caller gains no
// ownership.
Preferences* Preferences::IfCreated() {
    return record().get().get();
}

bool Preferences::IsCreated() {
    return static_cast<bool>(record().get());
}

// With no record yet there is nothing to refresh, since the first Instance() call loads from the
// store anyway.
void Preferences::ReloadIfCreated() {
    if (auto& p = record().get()) p->Load();
}

// The load reads with the plain missing-key rule, so on a fresh profile the values above never survive.
Preferences::Preferences() {
    Load();
}

// Overwrites every field, so a value assigned directly to a public field without a setter or Save
// is lost here.
void Preferences::Load() {
    const host::Prefs& s = host::prefs();
    _sound = s.get_int(key::record::sound);
    _soundVolume = s.get_float(key::record::soundVolume);
    _music = s.get_int(key::record::music);
    _musicVolume = s.get_float(key::record::musicVolume);
    _graphicSelection = s.get_int(key::record::graphicSelection);
    _Levels = s.get_int(key::record::levels);
    _LevelUnlockCareerMode = s.get_int(key::record::LevelUnlockCareerMode);
    _totalKill = s.get_int(key::record::TotalKill);
    _shirtID = s.get_int(key::record::shirtID);
    _TshirtID = s.get_int(key::record::TshirtID);
    _PantID = s.get_int(key::record::PantID);
    _ShoesID = s.get_int(key::record::shoesID);
    _score = s.get_int(key::record::score);
    _medKit = s.get_int(key::record::medKit);
    _guns = s.get_int(key::record::Guns);
    _diamond = s.get_int(key::record::diamond);
    _Mode = s.get_int(key::record::Mode);
    _MegaLevel = s.get_int(key::record::megaLevel);
    _Greanade = s.get_int(key::record::Greanade);
    _Weather = s.get_int(key::record::Weather);
    _isGunUnlocked = s.get_int(key::record::GunsUnlocked);
}

// Pairs each field with the same key as Load. A new field needs a line in both, or it would be
// lost on reload or never read back. The method is const because it changes the store and not the
// record, and it doesn't call save() itself.
void Preferences::Save() const {
    host::Prefs& s = host::prefs();
    s.set_int(key::record::sound, _sound);
    s.set_float(key::record::soundVolume, _soundVolume);
    s.set_int(key::record::music, _music);
    s.set_float(key::record::musicVolume, _musicVolume);
    s.set_int(key::record::graphicSelection, _graphicSelection);
    s.set_int(key::record::Guns, _guns);
    s.set_int(key::record::GunsUnlocked, _isGunUnlocked);
    s.set_int(key::record::levels, _Levels);
    s.set_int(key::record::LevelUnlockCareerMode, _LevelUnlockCareerMode);
    s.set_int(key::record::Mode, _Mode);
    s.set_int(key::record::score, _score);
    s.set_int(key::record::medKit, _medKit);
    s.set_int(key::record::diamond, _diamond);
    s.set_int(key::record::shirtID, _shirtID);
    s.set_int(key::record::TshirtID, _TshirtID);
    s.set_int(key::record::PantID, _PantID);
    s.set_int(key::record::shoesID, _ShoesID);
    s.set_int(key::record::megaLevel, _MegaLevel);
    s.set_int(key::record::Greanade, _Greanade);
    s.set_int(key::record::Weather, _Weather);
    s.set_int(key::record::TotalKill, _totalKill);
}

// The order matters: the store is emptied and flushed before Load, so the record takes on the
// emptied state. Without the reload, the next setter would write all the old values back. The wipe
// also reaches keys outside this record, such as the coins and gems that SaveData reads.
void Preferences::Reset() {
    host::Prefs& s = host::prefs();
    s.delete_all();
    s.save();
    Load();
}

}  // namespace game
