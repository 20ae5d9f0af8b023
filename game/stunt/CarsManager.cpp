/*
 * Runs the garage screen around one index, vehicleNum. Stepping changes the index, swaps the
 * displayed car and stores the choice; carCheck then redraws the price, buttons and bars from the
 * index and the stored ownership. Buying changes the stored cash and ownership first and calls
 * carCheck afterwards, so the screen follows the stored values. Whatever changes the index or an
 * ownership key has to call carCheck, or the screen shows the old state.
 */
#include "game/stunt/CarsManager.h"

#include <string>

#include "game/common/shown.h"
#include "game/profile/GamePlayDataManager.h"
#include "game/profile/Keys.h"
#include "game/stunt/MainMenus.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/checked.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/ui.h"

namespace game {

host::ClassValue<int> CarsManager::vehicleNum{0};

HOST_REGISTER(CarsManager) {
    r.field<&CarsManager::_mainMenu>("_mainMenu");
    r.field<&CarsManager::carsStatsValue>("carsStatsValue");
    r.field<&CarsManager::Acceleration>("Acceleration");
    r.field<&CarsManager::Handling>("Handling");
    r.field<&CarsManager::Grip>("Grip");
    r.field<&CarsManager::TopSpeed>("TopSpeed");
    r.field<&CarsManager::Price>("Price");
    r.value<&CarsManager::vehicleNum>("vehicleNum");
    r.field<&CarsManager::buyButton>("buyButton");
    r.field<&CarsManager::nextButton>("nextButton");
    r.field<&CarsManager::carShowRoom>("carShowRoom");
    r.field<&CarsManager::selectionScreen>("selectionScreen");
    r.field<&CarsManager::carSuccessed>("carSuccessed");
    r.field<&CarsManager::dontEnoughCash>("dontEnoughCash");
    r.field<&CarsManager::carPoint>("carPoint");
    r.field<&CarsManager::parentObject>("parentObject");
    r.state<&CarsManager::newCar>("newCar");
    r.field<&CarsManager::BuyTutorial>("BuyTutorial");
    r.field<&CarsManager::instantiateParticles>("instantiateParticles");
    r.field<&CarsManager::particlePosition>("particlePosition");
    r.state<&CarsManager::particles>("particles");
    r.op<&CarsManager::carSelectionBtn>("carSelectionBtn");
    r.op<&CarsManager::carCheck>("carCheck");
    r.op<&CarsManager::carBuy>("carBuy");
    r.op<&CarsManager::changeScreen>("changeScreen");
    r.op<&CarsManager::backtoCarSelection>("backtoCarSelection");
}

namespace {

// One stored entry per car: the shared prefix with the index appended, so car 3 has the prefix
// followed by 3. Reordering carsStatsValue would therefore hand ownership to other cars.
std::string owned_key(int car) {
    return host::cat(key::unlockedCar, car);
}

}  // namespace

bool CarsManager::owned(int car) const {
    // Only a stored 1 counts as owned; a car without an entry reads as 0.
    return host::prefs().get_int(owned_key(car), 0) == 1;
}

void CarsManager::on_create() {
    host::time::set_scale(1.5f);
    // Must come before the call below: a step of 0 builds the car at the current index and also
    // pulls a stored index that is out of range back into the list.
    vehicleNum = host::prefs().get_int(key::Car, 0);
    carSelectionBtn(0);
    if (owned(0)) set_shown(BuyTutorial, false);
    if (const CarStats* s = host::at(carsStatsValue, vehicleNum.get())) Bars(*s);
    carCheck();
}

void CarsManager::on_first_frame() {
    if (auto* d = host::find_object_of_type<GamePlayDataManager>()) d->updateCash();
}

void CarsManager::carSelectionBtn(int step) {
    const int count = static_cast<int>(carsStatsValue.size());
    // With no cars there is no index to wrap to, so nothing is touched, not even the stored
    // choice.
    if (count == 0) return;
    if (host::Object* at = particlePosition.get()) {
        // The change-car effect removes itself once it has played.
        if (host::Object* fx = host::instantiate(instantiateParticles, at->transform().position(),
                                                 at->transform().rotation(), parentObject.get())) {
            particles = fx;
            host::remove(fx, 2.0);
        }
    }
    // Wraps at both ends: with 5 cars, 4 + 1 becomes 0 and 0 - 1 becomes 4. A larger overshoot is
    // not carried over: 4 + 3 also becomes 0.
    int n = vehicleNum.get() + step;
    if (n >= count) n = 0;
    if (n < 0) n = count - 1;
    vehicleNum = n;
    if (newCar) host::remove(newCar.get());
    // Cleared at once, so that newCar does not keep pointing at the removed car if no new one can
    // be made.
    newCar = nullptr;
    const CarStats& stats = carsStatsValue[static_cast<std::size_t>(n)];
    if (host::Object* at = carPoint.get()) {
        if (host::Object* c = host::instantiate(stats.CarModel, at->transform().position(),
                                                at->transform().rotation(), parentObject.get())) {
            // Multiplies the template's own scale, so models of different sizes keep their
            // proportions.
            c->transform().set_local_scale(c->transform().local_scale() * show_scale);
            // The flag is added to the template's constraints instead of replacing them.
            if (auto* body = c->get_component<host::Rigidbody>())
                body->constraints |= host::freeze_position_z;
            newCar = c;
        }
    }
    // Reads vehicleNum, so it has to follow the assignment above.
    carCheck();
    // Browsing selects the car shown, owned or not.
    host::prefs().set_int(key::Car, n);
}

void CarsManager::Bars(const CarStats& stats) {
    if (host::Image* i = Acceleration.get()) i->set_fill_amount(stats.Acceleration);
    if (host::Image* i = Handling.get()) i->set_fill_amount(stats.Handling);
    if (host::Image* i = Grip.get()) i->set_fill_amount(stats.Grip);
    if (host::Image* i = TopSpeed.get()) i->set_fill_amount(stats.TopSpeed);
}

void CarsManager::carCheck() {
    const CarStats* stats = host::at(carsStatsValue, vehicleNum.get());
    if (!stats) return;
    // The label's parent is hidden as a whole, so whatever else sits in that panel goes with the
    // price.
    host::Object* pricePanel = Price ? Price->object().parent() : nullptr;
    const bool have = owned(vehicleNum.get());
    set_shown(buyButton, !have);
    // An owned car can be taken further but not bought; for one that is not owned it is the other
    // way round.
    if (host::Button* next = nextButton.get()) next->interactable = have;
    if (pricePanel) pricePanel->set_shown(!have);
    if (!have)
        if (host::Text* t = Price.get()) t->text = host::cat("Price : ", stats->Price);
    Bars(*stats);
}

void CarsManager::carBuy() {
    const int n = vehicleNum.get();
    const CarStats* stats = host::at(carsStatsValue, n);
    // An owned car is not sold twice.
    if (!stats || owned(n)) return;
    host::Prefs& p = host::prefs();
    const int cash = p.get_int(key::Cash, 0);
    // Cash equal to the price is enough: 300 buys a car for 300 and leaves 0.
    if (cash < stats->Price) {
        set_shown(dontEnoughCash, true);
        return;
    }
    p.set_int(key::Cash, cash - stats->Price);
    // Called after the new amount is stored.
    if (auto* d = host::find_object_of_type<GamePlayDataManager>()) d->updateCash();
    p.set_int(owned_key(n), 1);
    // Has to follow the ownership entry, which it reads to swap the buy button for the next
    // button.
    carCheck();
    // Without a show room the purchase still stands; only the celebration is skipped.
    if (carShowRoom) {
        set_shown(carShowRoom, true);
        set_shown(selectionScreen, false);
        set_shown(carSuccessed, true);
        start_sequence(BackLater());
    }
}

host::Sequence CarsManager::BackLater() {
    // The wait counts scaled time, so at the 1.5 set in on_create these 8 seconds last about 5.3
    // real ones.
    co_await host::wait(8.0);
    backtoCarSelection();
}

void CarsManager::backtoCarSelection() {
    set_shown(carShowRoom, false);
    set_shown(carSuccessed, false);
    set_shown(selectionScreen, true);
}

void CarsManager::changeScreen(int screen) {
    if (MainMenus* m = _mainMenu.get()) m->goToNextBackScreen(screen);
}

}  // namespace game
