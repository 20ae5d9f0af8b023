#pragma once

#include "host/Event.h"

namespace game {

// Typed accessors over a few keys; every access reads or writes the store (nothing cached).
class SaveData {
public:
    // The run's object, made the first time the class is used.
    static SaveData& instance();

    int CurrentLevel = 1;
    int CurrentPlayer = 0;

    int Coins() const;
    void Coins(int v);
    int Gems() const;
    void Gems(int v);
    int finalPlayer() const;
    void finalPlayer(int v);
    int Level() const;
    void Level(int v);
    int ModeID() const;
    void ModeID(int v);
    void showAd() {}

    static host::Event<>& allCashUpdate() { return instance().allCashUpdate_; }
    static host::Event<>& allGemsUpdate() { return instance().allGemsUpdate_; }

private:
    host::Event<> allCashUpdate_;
    host::Event<> allGemsUpdate_;
};

}  // namespace game
