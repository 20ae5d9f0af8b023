#pragma once

#include "host/Event.h"
#include "host/Registry.h"

namespace game {

// Typed accessors over a few keys; every access reads or writes the store (nothing cached).
class SaveData {
public:
    HOST_RECORD_DECL
    // The run's object, made the first time the class is used.
    static SaveData& instance();
    // The object if instance() has made it this run, else null.
    static SaveData* IfCreated();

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
