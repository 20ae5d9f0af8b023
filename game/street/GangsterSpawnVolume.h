#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The player walking in brings a gangster group (copy i of Gangsters at spot i, as far as both lists go)
// and, with `isboss`, its boss; then the volume hides itself, so the group comes once.
class GangsterSpawnVolume : public host::Behaviour {
    HOST_COMPONENT(GangsterSpawnVolume, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> pos;
    std::vector<host::TemplateRef> Gangsters;
    host::TemplateRef Boos;
    host::Ref<host::Object> BoosPos;
    bool isboss = false;

    bool spawned() const { return spawned_; }

    void on_trigger_enter(host::Collider& other) override;

private:
    bool spawned_ = false;
};

}  // namespace game
