/*
 * Keeps one process-wide list of live Resettable objects, joined on construction and left on
 * destruction, so that reset_class_state reaches each in construction order.
 */
#include <algorithm>
#include <vector>

#include "host/Ref.h"

namespace host::detail {

namespace {
std::vector<Resettable*>& resettables() {
    static std::vector<Resettable*> list;
    return list;
}
}  // namespace

Resettable::Resettable() {
    resettables().push_back(this);
}
Resettable::~Resettable() {
    std::erase(resettables(), this);
}

void reset_class_state() {
    for (Resettable* r : resettables()) r->reset_for_run();
}

}  // namespace host::detail
