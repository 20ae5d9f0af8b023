/*
 * Reports broken contracts in one of two ways: stop prints to stderr and aborts, while log writes
 * an error and returns to the caller. The mode starts as stop in builds without NDEBUG or with
 * AddressSanitizer, otherwise as log, and can be changed at run time.
 */
#include "host/contract.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/Registry.h"
#include "host/log.h"

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define HOST_BREACH_STOPS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_BREACH_STOPS 1
#endif
#endif

namespace host {

namespace {
#ifdef HOST_BREACH_STOPS
BreachMode g_mode = BreachMode::stop;
#else
BreachMode g_mode = BreachMode::log;
#endif
}  // namespace

BreachMode breach_mode() {
    return g_mode;
}

void set_breach_mode(BreachMode m) {
    g_mode = m;
}

namespace detail {

void contract_breach(std::string_view message, const char* file, int line) {
    if (g_mode == BreachMode::stop) {
        // The explicit length is needed because a string_view need not end in a null character.
        if (file)
            std::fprintf(stderr, "[host] broken contract at %s:%d: %.*s\n", file, line,
                         static_cast<int>(message.size()), message.data());
        else
            std::fprintf(stderr, "[host] broken contract: %.*s\n", static_cast<int>(message.size()),
                         message.data());
        // abort need not flush open streams.
        std::fflush(stderr);
        std::abort();
    }
    // Execution goes on past the breach, and file and line are not logged.
    log_error("[host] " + std::string(message));
}

void empty_ref_breach(const ClassInfo& (*cls)()) {
    const std::string type = cls ? cls().name : std::string("Object");
    contract_breach("dereferenced an empty Ref<" + type +
                        ">: its target was removed or never set; test the Ref (`if (ref)`) before using it",
                    nullptr, 0);
}

}  // namespace detail

}  // namespace host
