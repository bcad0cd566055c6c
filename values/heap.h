// The heap of values: where value records come from and go back to, the release of what a
// dropped record holds, and the collection of the cycles that counting alone cannot free.
#pragma once

#include "values/var.h"

namespace sigil {

// A new record of `type` with a zero payload and one reference.
Var_data* new_record(var_type_e type);

// Whether a record of this kind holds other records, frames or tables, which its release hands
// to the work list.
inline bool has_children(var_type_e t) {
  return t == AGGREGATE || t == ARRAY || t == MAP || t == FUNCTION || t == CLOSURE ||
         t == REFERENCE;
}

}  // namespace sigil
