/*
 * Finds a class's single component through the current run's cached search.
 */
#include "host/Shared.h"

#include "host/World.h"

namespace host::detail {

Component* scene_single(const ClassInfo& cls) {
    return World::current().find_object_of_type(cls);
}

}  // namespace host::detail
