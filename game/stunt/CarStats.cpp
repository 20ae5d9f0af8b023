/*
 * Registers a car's record by name, with the four stats ranged 0..1, the scale on which
 * CarsManager uses them as bar fill, and a price range that starts at 0.
 */
#include "game/stunt/CarStats.h"

namespace game {

HOST_RECORD(CarStats) {
    r.field<&CarStats::CarModel>("CarModel");
    r.field<&CarStats::objectName>("objectName");
    r.field<&CarStats::Acceleration>("Acceleration").range(0.0, 1.0);
    r.field<&CarStats::Handling>("Handling").range(0.0, 1.0);
    r.field<&CarStats::Grip>("Grip").range(0.0, 1.0);
    r.field<&CarStats::TopSpeed>("TopSpeed").range(0.0, 1.0);
    r.field<&CarStats::Price>("Price").range(0, 100000000);
}

}  // namespace game
