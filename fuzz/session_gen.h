// Random sessions of the scripting language, built from its grammar and deterministic for a seed.
//
// A session is a list of input lines run one after another in one global frame. The lines
// reuse a small pool of names so that they act on each other, favour the constructs that
// random bytes almost never compose (function literals with odd parameter lists, recursion
// through arguments, containers that hold themselves, operands that change each other) and
// are now and then slightly broken, so that the error paths run too.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sigil_fuzz {

struct gen_options_s {
  // Constructs to leave out, as add_skips takes them: a known bug that every
  // other session hits would otherwise hide the rest.
  std::set<std::string, std::less<>> skip;
};

// Adds the comma-separated construct names of `list` to options.skip; false at a name that
// is not one of them.
bool add_skips(std::string_view list, gen_options_s& options);

// The constructs that can be skipped, one "  name: what it is" line each.
std::string skippable_help();

std::vector<std::string> generate_session(uint64_t seed, const gen_options_s& options);

// The seed of session `index` of a run that starts from `base`: neighbouring indexes give
// unrelated sessions.
uint64_t session_seed(uint64_t base, uint64_t index);

}  // namespace sigil_fuzz
