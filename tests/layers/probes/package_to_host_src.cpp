// A package reaching into the host's sources by path.
#include "host/src/SeqTask.h"
