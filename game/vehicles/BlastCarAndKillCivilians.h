#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"

namespace game {

// The wanted level's table: the star lit (0-based, -1 for none) and the police cars sent at the n-th kill.
struct WantedStep {
    int star = -1;
    int police = 0;
};
WantedStep wanted_step(int kills);

// Deaths and blasts in the city: a bystander's or an officer's death raises the wanted level (and a
// bystander's sends police cars at the set kill counts), a destroyed car leaves its wreck.
class BlastCarAndKillCivilians : public host::Behaviour {
    HOST_COMPONENT(BlastCarAndKillCivilians, host::Behaviour)
public:
    host::TemplateRef carDestroyerObject;
    std::vector<host::TemplateRef> civilianKillObject;
    int policeCount = 0;
    bool isHuman = false;
    bool isPolice = false;
    bool isfemale = false;

    void killCivilian();
    void killPolice();
    void CarDamage();
    void TauntToPlayer();
    void SpwanPoliceAI();

    void on_first_frame() override;

private:
    // Raises the kill count and lights its star; the police cars its step sends.
    int wanted();
    host::Sequence DetachSeq();

    bool handled_ = false;
    bool blasted_ = false;
};

}  // namespace game
