/*
 * Declares components that consist of public references, lists and numbers, without frame, trigger
 * or collision handlers. They do not refer to one another; what they share is the pattern of a
 * component declaration plus members that the source file registers by name.
 */
#pragma once

// Components of the street that only hold scene data: the game reads none of it.

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace host {
// The name is enough for the references below; the source file includes host/ui.h.
class Image;
}

namespace game {

class PosesForAI : public host::Behaviour {
    HOST_COMPONENT(PosesForAI, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> poses;
};

class PlayerHealth : public host::Behaviour {
    HOST_COMPONENT(PlayerHealth, host::Behaviour)
public:
    // One slot for the whole class, defined in the source file.
    static host::ClassSlot<PlayerHealth> instance;
    host::Ref<host::Image> healthFiller;
    float maxHealth = 100.0f;
    float minHealth = 0.0f;

    // Ignores its argument: the filler image and both limits stay as they are.
    void Health(float) {}
};

class HeathBarControler : public host::Behaviour {
    HOST_COMPONENT(HeathBarControler, host::Behaviour)
public:
    host::Ref<host::Object> healthCanvas;
    host::Ref<host::Image> healthBar;
};

class Enemy_HealthCivil : public host::Behaviour {
    HOST_COMPONENT(Enemy_HealthCivil, host::Behaviour)
public:
    int Health = 100;
};

class Projectile_1 : public host::Behaviour {
    HOST_COMPONENT(Projectile_1, host::Behaviour)
public:
    float speed = 0.0f;
};

class PEDestoryTimed : public host::Behaviour {
    HOST_COMPONENT(PEDestoryTimed, host::Behaviour)
public:
    float time = 0.0f;
};

class OnTrigarr : public host::Behaviour {
    HOST_COMPONENT(OnTrigarr, host::Behaviour)
public:
    // A list despite the singular name, empty until it is filled.
    std::vector<host::Ref<host::Object>> Car;
};

// Where a character's outfit pieces attach.
class StuffHelper : public host::Behaviour {
    HOST_COMPONENT(StuffHelper, host::Behaviour)
public:
    // Hat, glasses and mask have one place each; the body parts below are lists, so each can have
    // several.
    host::Ref<host::Object> hat;
    host::Ref<host::Object> glasses;
    host::Ref<host::Object> mask;
    std::vector<host::Ref<host::Object>> bracelets;
    std::vector<host::Ref<host::Object>> knuckles;
    std::vector<host::Ref<host::Object>> palms;
    std::vector<host::Ref<host::Object>> toes;
    std::vector<host::Ref<host::Object>> upperArms;
    std::vector<host::Ref<host::Object>> forearms;
    std::vector<host::Ref<host::Object>> hands;
};

}  // namespace game
