/*
 * Keeps one process-wide pointer to the installed rules, which it never deletes, and falls back on
 * shared defaults.
 */
#include "packages/shooter/Rules.h"

namespace pkg::shooter {

namespace {
CombatRules*& installed() {
    static CombatRules* r = nullptr;
    return r;
}
}  // namespace

void install_rules(CombatRules* r) {
    installed() = r;
}

CombatRules& rules() {
    static CombatRules defaults;
    CombatRules* r = installed();
    return r ? *r : defaults;
}

}  // namespace pkg::shooter
