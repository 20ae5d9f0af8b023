#pragma once

#include <span>
#include <string>

#include "host/Object.h"
#include "host/math.h"

namespace pkg::shooter {

class HealthController;

// Hurts every live character with a collider within `radius` of `centre` by `damage`, each once, crediting
// the shooter; the source's own character and `spared` (the one a shot hit directly) are left alone, and
// so are characters whose tag is not among `hurts` when it is not empty (the shooter's own side).
// Returns how many were hurt.
int blast(const host::Object& source, host::Vec3 centre, float radius, int damage, int shoot_by_id,
          int shooter_id, const HealthController* spared = nullptr, std::span<const std::string> hurts = {});

}  // namespace pkg::shooter
