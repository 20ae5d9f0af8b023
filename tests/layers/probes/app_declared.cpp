// The runner including what it declares: this must compile.
#include "app/run.h"
#include "host/World.h"
#include "packages/shooter/CharacterMotor.h"

int layer_probe_app_declared() {
    return 0;
}
