// sigil: the interactive interpreter. Command-line arguments are accepted and ignored.
#include "repl/base.h"

int main() {
  return sigil::repl_loop();
}
