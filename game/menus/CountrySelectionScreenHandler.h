#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The first-visit country panel: tapping a flag closes it and opens the loading panel.
class CountrySelectionScreenHandler : public host::Behaviour {
    HOST_COMPONENT(CountrySelectionScreenHandler, host::Behaviour)
public:
    host::Ref<host::Object> CountryScreen;
    host::Ref<host::Object> Loading;
    host::Ref<host::Object> UserProfile;

    // The one rule of when the panel is due: on a first visit ("MMT" 0) that has not answered it yet
    // ("CountrySelect" 0). The main menu asks it each time it opens.
    static bool IsDue();

    void OnFlagClick(int flagID);
    void LoadingDelay();
};

}  // namespace game
