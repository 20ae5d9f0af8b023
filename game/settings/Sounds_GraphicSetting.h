#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Button;
}

namespace game {

// The settings panel of the career and stunt menus: music and sound switches and three graphics
// qualities, stored in the settings record and applied at once.
class Sounds_GraphicSetting : public host::Behaviour {
    HOST_COMPONENT(Sounds_GraphicSetting, host::Behaviour)
public:
    host::Ref<host::Object> MusicOn;
    host::Ref<host::Object> MusicOff;
    host::Ref<host::Object> SoundOn;
    host::Ref<host::Object> SoundOff;
    std::vector<host::Ref<host::Button>> GraphicsBtn;  // low, medium, high
    const host::Picture* GraphicSelection = nullptr;
    const host::Picture* GraphicUnSelection = nullptr;

    static constexpr float music_on_volume = 0.65f;
    // The engine's quality level of each choice (low, medium, high).
    static int QualityLevel(int choice);
    // The stored choice's quality level applied again (the level is the engine's run state, lost at exit):
    // for the menu that opens first to call at its start. A stored value outside the three changes nothing.
    static void ApplyStoredQuality();

    void MusicON_OFF(int i);
    void SoundOn_Off(int i);
    void ChangeGraphics(int i);
    void CheckStatus();

    void on_enable() override;

private:
    void Mark(int chosen);
    void Click();
};

}  // namespace game
