#!/usr/bin/env bash
# Runs every benchmark with sigil and with Python 3, Perl 5 and Lua 5.4 side by side, several
# runs each, and prints the median time and peak memory of each and the ratio sigil / peer.
#
# usage: bench/run.sh [RUNS]     (after the README's build command; needs python3, perl,
#                                 lua5.4 and /usr/bin/time, the Debian package "time")
set -euo pipefail
cd "$(dirname "$0")"
runs=${1:-5}
sigil=../build/sigil
[ -x "$sigil" ] || { echo "build sigil first (see README)"; exit 1; }

# The interpreter's own executable, not a wrapper in front of it: a version manager's shim
# (pyenv, plenv, ...) is a script that starts the interpreter and adds its own start-up to every
# run. Python and Perl name their executable; for others the command is followed to its file,
# with a warning when that is still a script.
resolve() {  # command
  local path
  path=$(command -v "$1") || { echo "$1 not found" >&2; exit 1; }
  case $1 in
    python*) path=$("$path" -c 'import sys; print(sys.executable)') ;;
    perl*) path=$("$path" -e 'print $^X') ;;
    *) path=$(readlink -f "$path") ;;
  esac
  [ "$(head -c 2 "$path")" = '#!' ] && echo "warning: $path is a script, not the interpreter" >&2
  echo "$path"
}
python=$(resolve python3)
perl=$(resolve perl)
lua=$(resolve lua5.4)

mem=$(mktemp)
trap 'rm -f "$mem"' EXIT

# One measurement: wall microseconds and peak kilobytes of a command (a string of words, run
# without a shell in between) with its input.
measure() {  # command input
  local start end
  start=${EPOCHREALTIME/[.,]/}
  # shellcheck disable=SC2086
  /usr/bin/time -f "%M" -o "$mem" $1 < "$2" > /dev/null
  end=${EPOCHREALTIME/[.,]/}
  echo "$(( end - start )) $(tail -n 1 "$mem")"
}

# Median time (seconds) and median peak memory (MB) of each command of a benchmark. The runs of
# the commands alternate, so that a passing load on the machine weighs on all of them alike.
bench_row() {  # name
  local b=$1 i j t m name exe ext
  local -a names cmds inputs
  names=(sigil)
  cmds=("$sigil")
  inputs=("${b}.sg")
  for peer in python3:"$python":py perl:"$perl":pl lua5.4:"$lua":lua; do
    IFS=: read -r name exe ext <<< "$peer"
    [ "$b" = lines ] && [ "$name" != python3 ] && continue
    names+=("$name")
    cmds+=("$exe ${b}.$ext")
    if [ "$b" = lines ]; then inputs+=(lines.input); else inputs+=(/dev/null); fi
  done
  local -A times mems
  for ((i = 0; i < runs; i++)); do
    for j in "${!cmds[@]}"; do
      read -r t m < <(measure "${cmds[$j]}" "${inputs[$j]}")
      times[$j]+="$t "
      mems[$j]+="$m "
    done
  done
  local row st=0
  row=$(printf '%-8s' "$b")
  for j in "${!cmds[@]}"; do
    t=$(echo ${times[$j]} | tr ' ' '\n' | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
    m=$(echo ${mems[$j]} | tr ' ' '\n' | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
    t=$(awk -v t="$t" 'BEGIN { printf "%.3f", t / 1e6 }')
    m=$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1024 }')
    if [ "$j" = 0 ]; then
      st=$t
      row+=$(printf ' %10s (%5s)' "$t" "$m")
    else
      ratio=$(awk -v a="$st" -v b="$t" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
      row+=$(printf ' %10s (%5s) %6s' "$t" "$m" "$ratio")
    fi
  done
  echo "$row"
}

printf '%-8s %18s %26s %26s %26s\n' benchmark "sigil s (MB)" "python3 s (MB) ratio" \
  "perl s (MB) ratio" "lua5.4 s (MB) ratio"
for b in loop concat calls array map lines startup; do bench_row "$b"; done
