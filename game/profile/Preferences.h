#pragma once

#include <memory>

#include "host/Registry.h"

namespace game {

// The cached record of the city, stunt and settings keys. Every setter writes the whole record back.
class Preferences {
public:
    HOST_RECORD_DECL
    // The run's record, loaded from the store at its first use.
    static Preferences& Instance();
    // The record if Instance() has made it this run, else null (the runner reads it without making it).
    static Preferences* IfCreated();
    // True once Instance() has created the record this run.
    static bool IsCreated();
    // Reads every field from the store again (after the store was wiped underneath the record).
    static void ReloadIfCreated();

    Preferences();

    int Sound() const { return _sound; }
    void Sound(int v) {
        _sound = v;
        Save();
    }
    float SoundVolume() const { return _soundVolume; }
    void SoundVolume(float v) {
        _soundVolume = v;
        Save();
    }
    int Music() const { return _music; }
    void Music(int v) {
        _music = v;
        Save();
    }
    float MusicVolume() const { return _musicVolume; }
    void MusicVolume(float v) {
        _musicVolume = v;
        Save();
    }
    int GraphicSelection() const { return _graphicSelection; }
    void GraphicSelection(int v) {
        _graphicSelection = v;
        Save();
    }
    int Level() const { return _Levels; }
    void Level(int v) {
        _Levels = v;
        Save();
    }
    int LevelUnlockCareerMode() const { return _LevelUnlockCareerMode; }
    void LevelUnlockCareerMode(int v) {
        _LevelUnlockCareerMode = v;
        Save();
    }
    int TotalKill() const { return _totalKill; }
    void TotalKill(int v) {
        _totalKill = v;
        Save();
    }
    int ShirtID() const { return _shirtID; }
    void ShirtID(int v) {
        _shirtID = v;
        Save();
    }
    int TshirtID() const { return _TshirtID; }
    void TshirtID(int v) {
        _TshirtID = v;
        Save();
    }
    int pantID() const { return _PantID; }
    void pantID(int v) {
        _PantID = v;
        Save();
    }
    int shoesID() const { return _ShoesID; }
    void shoesID(int v) {
        _ShoesID = v;
        Save();
    }
    int Score() const { return _score; }
    void Score(int v) {
        _score = v;
        Save();
    }
    int MedKit() const { return _medKit; }
    void MedKit(int v) {
        _medKit = v;
        Save();
    }
    int Guns() const { return _guns; }
    void Guns(int v) {
        _guns = v;
        Save();
    }
    int GunUnlocked() const { return _isGunUnlocked; }
    void GunUnlocked(int v) {
        _isGunUnlocked = v;
        Save();
    }
    int Diamond() const { return _diamond; }
    void Diamond(int v) {
        _diamond = v;
        Save();
    }
    int Mode() const { return _Mode; }
    void Mode(int v) {
        _Mode = v;
        Save();
    }
    int MegaLevels() const { return _MegaLevel; }
    void MegaLevels(int v) {
        _MegaLevel = v;
        Save();
    }
    int Grenade() const { return _Greanade; }
    void Grenade(int v) {
        _Greanade = v;
        Save();
    }
    int Weather() const { return _Weather; }
    void Weather(int v) {
        _Weather = v;
        Save();
    }

    // Deletes every key in the store, flushes it and reloads the record.
    void Reset();

    int _sound = 1;
    float _soundVolume = 1.0f;
    int _music = 1;
    float _musicVolume = 1.0f;
    int _graphicSelection = 1;
    int _Levels = 1;
    int _LevelUnlockCareerMode = 1;
    int _totalKill = 0;
    int _shirtID = 0;
    int _TshirtID = 0;
    int _PantID = 0;
    int _ShoesID = 0;
    int _score = 0;
    int _medKit = 0;
    int _guns = 0;
    int _diamond = 0;
    int _Mode = 0;
    int _MegaLevel = 0;
    int _Greanade = 0;
    int _Weather = 0;
    int _isGunUnlocked = 0;

private:
    void Load();
    void Save() const;
};

}  // namespace game
