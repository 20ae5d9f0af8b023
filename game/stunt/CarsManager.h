/*
 * Declares the garage's state and the operations its buttons use. Scene references and the car
 * list are set from outside, while vehicleNum, newCar and particles change as the player browses.
 */
#pragma once

#include <vector>

#include "game/stunt/CarStats.h"
#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Image;
class Text;
class Button;
}  // namespace host

namespace game {

class MainMenus;

// The stunt garage: browse the cars, buy one with "Cash", and select it.
class CarsManager : public host::Behaviour {
    HOST_COMPONENT(CarsManager, host::Behaviour)
public:
    // A factor on the template's own scale: a model at 2 is shown at 2.80396.
    static constexpr float show_scale = 1.40198f;

    host::Ref<MainMenus> _mainMenu;
    // A car's position in this list is its identity: vehicleNum, the stored choice and the
    // ownership entries all use it.
    std::vector<CarStats> carsStatsValue;
    host::Ref<host::Image> Acceleration, Handling, Grip, TopSpeed;
    host::Ref<host::Text> Price;
    // Shared by the class, not kept per component; on_create reloads it from the stored choice.
    static host::ClassValue<int> vehicleNum;
    host::Ref<host::Object> buyButton;
    host::Ref<host::Button> nextButton;
    host::Ref<host::Object> carShowRoom;
    host::Ref<host::Object> selectionScreen;
    host::Ref<host::Object> carSuccessed;
    host::Ref<host::Object> dontEnoughCash;
    host::Ref<host::Object> carPoint;
    host::Ref<host::Object> parentObject;
    // The car on display, replaced on every carSelectionBtn call that finds cars.
    host::Ref<host::Object> newCar;
    host::Ref<host::Object> BuyTutorial;
    host::TemplateRef instantiateParticles;
    host::Ref<host::Object> particlePosition;
    host::Ref<host::Object> particles;

    // Pass 1 or -1 to browse; 0 rebuilds the current car.
    void carSelectionBtn(int step);
    void carCheck();
    void carBuy();
    void changeScreen(int screen);
    void backtoCarSelection();
    bool owned(int car) const;

    void on_create() override;
    void on_first_frame() override;

private:
    void Bars(const CarStats& stats);
    host::Sequence BackLater();
};

}  // namespace game
