// Judging the runs of one session through the default and the general-path build.
#pragma once

#include <string>
#include <vector>

#include "tests/tools/process.h"

namespace sigil_fuzz {

// What went wrong in a run by itself: a sanitizer report, a signal, a timeout or an abort,
// named by kind and place (not by addresses or values) so that the same bug gives the same
// key from any session. Empty for a run that ended by itself without any of these.
std::string crash_key(const sigil_test::result_s& r);

enum build_e { kDefault = 1, kGeneral = 2, kBoth = 3 };

struct finding_s {
  std::string key;
  int builds;     // build_e: the runs that show it (both, for a difference)
  bool mismatch;  // a difference between the builds rather than a crash
};

struct verdict_s {
  std::vector<finding_s> findings;  // none for a session that passed
  // The first line whose output differs between the builds where one of them ran out of
  // fuel or of its request budget, -1 when there is none; output is compared only before it.
  long cut_line = -1;
};

// Crashes of either run, else any difference of standard output, standard error or status.
verdict_s judge(const sigil_test::result_s& def, const sigil_test::result_s& gen);

}  // namespace sigil_fuzz
