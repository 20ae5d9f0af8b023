// A game subsystem reaching into the runner.
#include "app/run.h"
