#pragma once

#include <cstdint>
#include <string_view>

namespace host {

struct ClassInfo;

// A broken host contract is a programming error in the calling code, never bad data and never a rule
// saying no. In dev and sanitizer builds it stops the program with a message that says the fix; in release
// builds the message is logged as a "[host]" error and the host takes a safe return instead.
enum class BreachMode : std::uint8_t { stop, log };
BreachMode breach_mode();
// Tests switch modes to see both behaviours in one build.
void set_breach_mode(BreachMode m);

namespace detail {
// Stops, or logs and returns so that the caller can take its safe return. `file` may be null.
[[gnu::cold]] void contract_breach(std::string_view message, const char* file, int line);
// A Ref dereferenced while empty. `cls` names the target class (null for an object).
[[gnu::cold]] void empty_ref_breach(const ClassInfo& (*cls)());
}  // namespace detail

}  // namespace host

// `if (!HOST_CONTRACT(parent_ok, "what broke; how to fix it")) return nullptr;` The message is built only
// when the contract is broken.
#define HOST_CONTRACT(cond, message) \
    (static_cast<bool>(cond) || (::host::detail::contract_breach((message), __FILE__, __LINE__), false))
