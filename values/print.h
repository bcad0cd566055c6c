// The text forms of values and the result line.
#pragma once

#include "values/var.h"

namespace sigil {

// Writes the result line of a line's value.
void print_var(const Var& v);

// The text of a floating-point number as the result line writes it (six significant digits).
text_s float_text(double d);

}  // namespace sigil
