#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace host {
class Animator;
class NavAgent;
}  // namespace host

namespace game {

// Scripts a fighter could switch off; kept as scene data.
struct CivilianScripts {
    HOST_RECORD_DECL
    std::vector<host::Ref<host::Component>> scripts;
};

// A street fighter: once it knows the player it runs there over the navigation surface ("Run") and,
// within its agent's stopping distance, fights ("Fight"), facing the player once it stands still.
class CivilianAttack : public host::Behaviour {
    HOST_COMPONENT(CivilianAttack, host::Behaviour)
public:
    host::Ref<host::NavAgent> agent;
    bool isStartFighting = true;
    host::Ref<host::Animator> anim;
    CivilianScripts disableScripts;

    host::Object* player() const { return player_.get(); }

    void navigate();
    void GetPlayerPos();
    void resetPlayerAI();

    void on_enable() override;
    void on_first_frame() override;
    void on_frame() override;

private:
    host::Ref<host::Object> player_;
};

}  // namespace game
