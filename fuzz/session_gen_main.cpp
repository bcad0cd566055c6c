// session_gen: prints the generated session of a seed, one input line per line, as the session
// runner runs it (its findings name the seed): session_gen [--skip A,B] SEED
#include <cstdio>
#include <iostream>
#include <string>

#include "fuzz/session_gen.h"

int main(int argc, char** argv) {
  sigil_fuzz::gen_options_s options;
  std::string seed;
  bool good = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--skip" && i + 1 < argc)
      good = good && sigil_fuzz::add_skips(argv[++i], options);
    else
      seed = a;
  }
  if (!good || seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos) {
    std::cerr << "usage: session_gen [--skip A,B] SEED\nconstructs --skip takes:\n"
              << sigil_fuzz::skippable_help();
    return 2;
  }
  for (const std::string& line : sigil_fuzz::generate_session(std::stoull(seed), options))
    std::fwrite((line + "\n").data(), 1, line.size() + 1, stdout);
  return 0;
}
