// Helpers shared by the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"

// The message of the Exception that `expr` raises, or "(no error)".
#define ERROR_OF(expr)                    \
  ([&]() -> std::string {                 \
    try {                                 \
      (void)(expr);                       \
    } catch (const sigil::Exception& e) { \
      return e.message();                 \
    }                                     \
    return "(no error)";                  \
  }())
