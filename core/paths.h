// Whether the evaluator's short paths are built in.
//
// The evaluator is fast because of short paths beside its general path: forms the parser
// recognises in a finished node (rules/shape.h), operands read where they live, values moved
// instead of copied where nobody can tell. Each must give byte for byte what the general path
// gives. A build configured with SIGIL_GENERAL_PATHS leaves all of them out, so that running
// that build and the default one on the same input checks every short path against the rules
// it stands for.
#pragma once

namespace sigil {

#ifdef SIGIL_GENERAL_PATHS
inline constexpr bool kShortPaths = false;
#else
inline constexpr bool kShortPaths = true;
#endif

}  // namespace sigil
