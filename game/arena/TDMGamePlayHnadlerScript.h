#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

class MMStatsHolder;

// Starts a squad match in the arena: both teams' spawn points, the player placed among team A, then the
// bots of both teams.
class TDMGamePlayHnadlerScript : public host::Behaviour {
    HOST_COMPONENT(TDMGamePlayHnadlerScript, host::Behaviour)
public:
    static constexpr double spawn_delay = 0.3;  // seconds, scaled, from the first frame

    std::vector<host::Ref<host::Object>> teamAPlayerPos;
    std::vector<host::Ref<host::Object>> teamBPlayerPos;
    std::vector<host::TemplateRef> playerCompanion;
    std::vector<host::TemplateRef> teamBCompanion;
    int companionTeamA = 0;
    int teamBBots = 0;
    std::vector<host::Ref<host::Object>> objDisableOnStart;
    std::vector<host::Ref<host::Object>> objEnableOnStart;
    host::Ref<MMStatsHolder> msh;

    void on_first_frame() override;

private:
    host::Sequence SpawnBots();
};

}  // namespace game
