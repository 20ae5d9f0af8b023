#pragma once

namespace game {

// The bank robbery's own steps inside the shared mission scripts (mode 3), installed by the bank holder
// when it is linked. A step with no hook installed is skipped.
struct BankBranches {
    static inline void (*LaptopAtDoor)() = nullptr;         // the car stops at the bank door
    static inline void (*CounterDone)() = nullptr;          // the hack's counter reached 100 %
    static inline void (*PoliceCutScene)() = nullptr;       // the police cut scene starts
    static inline void (*AfterPoliceCutScene)() = nullptr;  // alarm once, then the key sequence
};

}  // namespace game
