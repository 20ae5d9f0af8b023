#pragma once

namespace pkg::tpkit {

// The kit's grappling request: an arm that can shoot a hook. The game's hooks implement it, so that the
// input controller can fire them without knowing them.
class Grappler {
public:
    virtual ~Grappler() = default;
    virtual void ShootHook() = 0;
};

}  // namespace pkg::tpkit
