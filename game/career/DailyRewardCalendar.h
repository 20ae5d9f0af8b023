#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/ui.h"

namespace game {

// One day's prize of the calendar.
struct DailyPrize {
    HOST_RECORD_DECL
    int amount = 0;
    std::string unitName;
    const host::Picture* picture = nullptr;
};

// The daily-reward calendar (a stand-in for the platform's component): which day's prize is due and
// whether today's is claimed are its own, kept under its own profile keys; `today` is its clock. The
// game's part: a claim pays the prize into the city cash, and the double button's video pays it again.
class DailyRewardCalendar : public host::Behaviour {
    HOST_COMPONENT(DailyRewardCalendar, host::Behaviour)
public:
    // The calendar's clock: the day number it believes it is. A run starts on day 1; the runner moves it.
    static host::ClassValue<int> today;

    std::vector<DailyPrize> prizes;
    host::Ref<host::Image> prizeImage;
    host::Ref<host::Text> prizeText;
    host::Ref<host::Object> claimButton;
    host::Ref<host::Object> doubleButton;

    void Claim();
    void DoubleReward();
    // The double video's reward.
    void DoubleEarned();

    bool due() const;

    void on_enable() override;

private:
    void Refresh();
    int claimedAmount_ = 0;  // the last claim's amount, which the double pays again
    std::string claimedUnit_;
    bool doubleAvailable_ = false;
    int dueDay_ = 0;  // index of the prize due next
};

}  // namespace game
