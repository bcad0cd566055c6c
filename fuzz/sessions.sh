#!/usr/bin/env bash
# Generated sessions through the default and the general-path build, compared byte for byte:
#
#   fuzz/sessions.sh [SECONDS] [JOBS] [SEED [SESSIONS]] [-- RUNNER OPTIONS]
#
# Builds both interpreters with AddressSanitizer and UndefinedBehaviorSanitizer and the fuzz
# bounds (build-sessions-default, build-sessions-general), then runs generated sessions JOBS at
# a time. Without SEED it runs for SECONDS with a seed from the clock. With SEED it runs the
# fixed sample of SESSIONS sessions (default 1000) of that seed, the same sessions on every
# machine, and SECONDS only bounds it. Every crash, sanitizer report, timeout and difference is
# saved and reduced under build-sessions/findings; the exit status is 1 when there was any.
# Further options go to the runner, for example `-- --skip args` to leave out a construct whose
# known bug floods the findings (see build-sessions-default/session_runner).
# With SESSIONS_PLAIN=1 the two builds have no sanitizers (build-sessions-plain-default and
# -general, findings under build-sessions-plain/findings): there values come from the
# interpreter's own slabs and pools, which the sanitizer builds replace by the allocator.
set -euo pipefail
cd "$(dirname "$0")/.."
positional=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  positional+=("$1")
  shift
done
[ $# -gt 0 ] && shift  # the "--"
seconds=${positional[0]:-600}
jobs=${positional[1]:-6}
seed=${positional[2]:-}
sessions=${positional[3]:-1000}

common=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIGIL_SANITIZE=address,undefined -DSIGIL_FUZZ=ON
  -DSIGIL_TESTS=OFF)
dir=build-sessions
if [ "${SESSIONS_PLAIN:-}" = 1 ]; then
  common=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIGIL_SANITIZE= -DSIGIL_FUZZ=ON -DSIGIL_TESTS=OFF)
  dir=build-sessions-plain
fi
cmake -S . -B "$dir-default" "${common[@]}" -DSIGIL_GENERAL_PATHS=OFF >/dev/null
cmake -S . -B "$dir-general" "${common[@]}" -DSIGIL_GENERAL_PATHS=ON >/dev/null
cmake --build "$dir-default" -j"$jobs" --target sigil session_gen session_runner >/dev/null
cmake --build "$dir-general" -j"$jobs" --target sigil >/dev/null

rm -rf "$dir/findings"
mkdir -p "$dir"
run=("$dir-default/session_runner" --default "$dir-default/sigil"
  --general "$dir-general/sigil" --jobs "$jobs" --seconds "$seconds"
  --findings "$dir/findings")
if [ -n "$seed" ]; then
  run+=(--seed "$seed" --sessions "$sessions")
fi
exec "${run[@]}" "$@"
