#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The squad match's points pop-up ("50+"), shown and raised by events of the scene data; it hides itself
// 1.5 s after the last raise.
class TDMKillCalcScipt : public host::Behaviour {
    HOST_COMPONENT(TDMKillCalcScipt, host::Behaviour)
public:
    static constexpr double stay_time = 1.5;  // seconds, scaled
    static constexpr int default_points = 50;

    int defaultAmount = default_points;
    host::Ref<host::Text> damagePointTM;
    int gainPoints = 0;

    void on_enable() override;
    void on_disable() override;

    void InCreaseDamagepoint();
    void AutoDisableText();

private:
    void Show(int points);
};

}  // namespace game
