#!/usr/bin/env bash
# Runs every benchmark with sigil and with its peers doing the same work, several runs each, and
# prints the median time and peak memory of each and the ratio sigil / peer; with "everyday", the
# same table for the everyday programs in everyday/, each interpreter's result checked against
# sigil's first, and the geometric mean of each peer's ratios; with "forms", sigil's time on the
# same work written in a form its evaluator knows and in the everyday form (forms/); or, with
# "hostile", sigil's time and memory on hostile inputs beside ordinary inputs of the same size.
#
# usage: bench/run.sh [RUNS]           (after the README's build command; needs python3, perl,
#                                       lua5.4 and /usr/bin/time, the Debian package "time";
#                                       luajit gets a column when it is installed)
#        bench/run.sh everyday [RUNS]  (needs the same)
#        bench/run.sh forms [RUNS]     (needs /usr/bin/time)
#        bench/run.sh hostile [RUNS]   (needs /usr/bin/time and timeout; TIMEOUT is the limit of
#                                       one run in seconds, 60 when not set)
#
# The peers are Python 3, Perl 5 and Lua 5.4 running scripts written the way their own users
# write them (Python at the top level with "for i in range(n)", Perl with "my" variables and
# "for my $i (0 .. $n - 1)", Lua with globals and "for i = 0, n - 1 do"), since a peer held to
# sigil's loop shape would be slower than anyone runs it; and as references Lua 5.4 and LuaJIT
# running the same scripts written with local variables (*.local.lua). PYTHON, PERL, LUA and
# LUAJIT name other executables.
set -euo pipefail
cd "$(dirname "$0")"
mode=table
case ${1:-} in
  hostile | everyday | forms)
    mode=$1
    shift
    ;;
esac
runs=${1:-5}
sigil=../build/sigil
[ -x "$sigil" ] || { echo "build sigil first (see README)"; exit 1; }

# The interpreter's own executable, not a wrapper in front of it: a version manager's shim
# (pyenv, plenv, ...) is a script that starts the interpreter and adds its own start-up to every
# run. Python and Perl name their executable; for others the command is followed to its file,
# with a warning when that is still a script.
resolve() {  # command
  local path
  path=$(command -v "$1") || { echo "$1 not found" >&2; return 1; }
  case $1 in
    python*) path=$("$path" -c 'import sys; print(sys.executable)') ;;
    perl*) path=$("$path" -e 'print $^X') ;;
    *) path=$(readlink -f "$path") ;;
  esac
  [ "$(head -c 2 "$path")" = '#!' ] && echo "warning: $path is a script, not the interpreter" >&2
  echo "$path"
}

# The columns of the table: a title, an executable and the ending of its scripts. sigil reads
# its script on standard input; a peer gets its script as argument.
columns=("sigil|$sigil|sg")
if [ "$mode" = table ] || [ "$mode" = everyday ]; then
  python=$(resolve "${PYTHON:-python3}")
  perl=$(resolve "${PERL:-perl}")
  lua=$(resolve "${LUA:-lua5.4}")
  luajit=$(resolve "${LUAJIT:-luajit}" 2> /dev/null) || luajit=
  columns+=("python3|$python|py" "perl|$perl|pl" "lua5.4|$lua|lua" "lua5.4 local|$lua|local.lua")
  [ -n "$luajit" ] && columns+=("luajit|$luajit|local.lua")
fi
limit=  # seconds a run may take, none when empty

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One measurement: wall microseconds, peak kilobytes and exit status of a command (a string of
# words without blanks in them, run without a shell in between) with its input. A sigil run that
# printed an exception counts as failed, one stopped at the time limit as "timeout".
measure() {  # command input
  local start end status=0
  start=${EPOCHREALTIME/[.,]/}
  # shellcheck disable=SC2086
  /usr/bin/time -f "%M" -o "$work/mem" ${limit:+timeout "$limit"} $1 < "$2" > "$work/out" ||
    status=$?
  end=${EPOCHREALTIME/[.,]/}
  if [ -n "$limit" ] && [ "$status" = 124 ]; then status=timeout; fi
  if [ "$status" = 0 ] && grep -q '^Exception' "$work/out"; then status=exception; fi
  echo "$(( end - start )) $(tail -n 1 "$work/mem") $status"
}

median() {  # numbers
  printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"
}

# Runs the commands cmds[j] with their inputs inputs[j] RUNS times each, alternating, so that a
# passing load on the machine weighs on all of them alike, and leaves the median time (seconds)
# and median peak memory (MB) of each in med_t[j] and med_m[j]. A command that fails or times
# out is not run again, and its med_t is "failed" or "timeout".
run_alternating() {
  local i j t m s
  local -a ts=() ms=()
  med_t=() med_m=()
  for ((i = 0; i < runs; i++)); do
    for j in "${!cmds[@]}"; do
      [ -n "${med_t[j]:-}" ] && continue
      read -r t m s < <(measure "${cmds[$j]}" "${inputs[$j]}")
      if [ "$s" = timeout ]; then
        med_t[j]=timeout med_m[j]=
        continue
      fi
      if [ "$s" != 0 ]; then
        med_t[j]=failed med_m[j]=
        echo "${cmds[$j]} < ${inputs[$j]}: $s" >&2
        continue
      fi
      ts[j]+="$t " ms[j]+="$m "
    done
  done
  for j in "${!cmds[@]}"; do
    [ -n "${med_t[j]:-}" ] && continue
    # shellcheck disable=SC2086
    med_t[j]=$(awk -v t="$(median ${ts[$j]})" 'BEGIN { printf "%.3f", t / 1e6 }')
    # shellcheck disable=SC2086
    med_m[j]=$(awk -v m="$(median ${ms[$j]})" 'BEGIN { printf "%.1f", m / 1024 }')
  done
}

# The folder of the benchmarks' scripts: bench/ itself, or everyday/.
dir=.

# A benchmark's script for one column: in the folder or made by make_scripts, or none.
script_of() {  # benchmark ending
  local f
  for f in "$dir/$1.$2" "$work/$1.$2"; do
    [ -f "$f" ] && { echo "$f"; return; }
  done
  return 0
}

# sigil's result for its output: the value inside "print_var(...);" on its last line, written to
# a file with a newline after it, as a peer prints its result; fails when the last line is no
# value (an exception, say).
sigil_result() {  # output result
  tail -n 1 "$1" > "$work/last"
  grep -q '^print_var(.*);$' "$work/last" || return 1
  sed 's/^print_var(//; s/);$//' "$work/last" > "$2"
}

# The start of a result for a message: a result can be a text of megabytes.
show() {  # file
  head -c 60 "$1" | head -n 1
}

# Runs the commands cmds[j] once each and stops the whole script unless every one printed sigil's
# result (cmds[0] is sigil's): a peer that does other work would be timed for nothing. The output
# is compared as a file, since a result can be long.
check_results() {  # benchmark
  local j
  "$sigil" < "${inputs[0]}" > "$work/out" 2>&1 || true
  if ! sigil_result "$work/out" "$work/expected"; then
    echo "$1: sigil printed no result: $(tail -n 1 "$work/out" | head -c 200)" >&2
    exit 1
  fi
  for j in "${!cmds[@]}"; do
    [ "$j" = 0 ] && continue
    # shellcheck disable=SC2086
    ${cmds[$j]} < "${inputs[$j]}" > "$work/out" 2>&1 || true
    if ! cmp -s "$work/out" "$work/expected"; then
      echo "$1: results differ: ${cmds[$j]} printed \"$(show "$work/out")\"," \
        "sigil \"$(show "$work/expected")\"" >&2
      exit 1
    fi
  done
}

# Whether table_row checks the results first (everyday's programs print one result each; the
# benchmarks in bench/ print what is cheapest to print), and the ratios of each peer column j,
# gathered in ratios[j] for the geometric mean.
check=
declare -a ratios=()

# One row of the table: the median time and peak memory of each column and the ratio sigil /
# peer; a column without a script for the benchmark stays empty.
table_row() {  # benchmark
  local b=$1 j k name exe ext script input row ratio
  local -a col=()
  cmds=() inputs=()
  input=$(script_of "$b" input)
  [ -n "$input" ] || input=/dev/null
  for j in "${!columns[@]}"; do
    IFS='|' read -r name exe ext <<< "${columns[$j]}"
    script=$(script_of "$b" "$ext")
    [ -n "$script" ] || continue
    if [ "$ext" = sg ]; then
      cmds+=("$exe") inputs+=("$script")
    else
      cmds+=("$exe $script") inputs+=("$input")
    fi
    col[j]=$(( ${#cmds[@]} - 1 ))
  done
  [ -n "$check" ] && check_results "$b"
  run_alternating
  row=$(printf '%-9s' "$b")
  for j in "${!columns[@]}"; do
    if [ -z "${col[$j]:-}" ]; then
      row+=$(printf ' %25s' '')
      continue
    fi
    k=${col[$j]}
    if [ "$j" = 0 ]; then
      row+=$(printf ' %8s (%6s)' "${med_t[$k]}" "${med_m[$k]}")
    else
      ratio=$(awk -v a="${med_t[0]}" -v b="${med_t[$k]}" \
        'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else printf "-" }')
      row+=$(printf ' %9s (%6s) %6s' "${med_t[$k]}" "${med_m[$k]}" "$ratio")
      [ "$ratio" != - ] && ratios[j]+="$ratio "
    fi
  done
  echo "${row%"${row##*[! ]}"}"
}

# The text, count times over, on one line.
repeat_text() {  # text count
  awk -v t="$1" -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", t }'
}

# The generated benchmarks. lines: 100,000 input lines of one statement each, on standard input
# for sigil and for Python (which runs each with exec), as one script for Lua. longline: 10^6
# statements on one line.
make_scripts() {
  local w=$work
  awk 'BEGIN { for (i = 0; i < 100000; i++) print "x = x + 1;" }' > "$w/lines.sg"
  ln -s lines.sg "$w/lines.input"
  { echo "x = 0"; cat "$w/lines.sg"; echo "print(x)"; } > "$w/lines.lua"
  { echo "local x = 0"; cat "$w/lines.sg"; echo "print(x)"; } > "$w/lines.local.lua"
  { repeat_text 'x += 1; ' 1000000; echo; } > "$w/longline.sg"
  { printf 'x = 0; '; repeat_text 'x += 1; ' 1000000; printf '\nprint(x)\n'; } > "$w/longline.py"
  # shellcheck disable=SC2016
  { printf '$x = 0; '; repeat_text '$x += 1; ' 1000000; printf '\nprint "$x\\n";\n'; } \
    > "$w/longline.pl"
  { printf 'x = 0 '; repeat_text 'x = x + 1 ' 1000000; printf '\nprint(x)\n'; } > "$w/longline.lua"
  { printf 'local x = 0 '; repeat_text 'x = x + 1 ' 1000000; printf '\nprint(x)\n'; } \
    > "$w/longline.local.lua"
}

header() {
  local j name header
  header=$(printf '%-9s %17s' benchmark "sigil s (MB)")
  for j in "${!columns[@]}"; do
    [ "$j" = 0 ] && continue
    name=${columns[$j]%%|*}
    header+=$(printf ' %25s' "$name s (MB) ratio")
  done
  echo "$header"
}

table() {
  header
  make_scripts
  for b in loop concat calls array map lines longline startup; do table_row "$b"; done
}

# The everyday programs, each a row, and a last row with the geometric mean of each peer's
# ratios: one figure per peer that no single program decides.
everyday() {
  local f j mean row
  dir=everyday check=1
  header
  for f in everyday/*.sg; do
    f=${f##*/}
    table_row "${f%.sg}"
  done
  row=$(printf '%-9s %17s' geomean '')
  for j in "${!columns[@]}"; do
    [ "$j" = 0 ] && continue
    # shellcheck disable=SC2086
    mean=$(awk 'BEGIN { for (i = 1; i < ARGC; i++) s += log(ARGV[i]);
      if (ARGC > 1) printf "%.2f", exp(s / (ARGC - 1)); else printf "-" }' ${ratios[j]:-})
    row+=$(printf ' %25s' "$mean")
  done
  echo "$row"
}

# A map literal of count integer keys on one line. The key hash of an integer is the sum of its
# low and high 32-bit words, so the colliding keys i * 2^32 + (count - i) all hash to count; the
# ordinary keys i * 2^32 + i have as long a text and the distinct hashes 2i.
map_literal() {  # count colliding|ordinary
  awk -v n="$1" -v kind="$2" 'BEGIN {
    printf "m = [: "
    for (i = 1; i <= n; i++)
      printf "%s%.0f : 1", (i > 1 ? ", " : ""), i * 4294967296 + (kind == "colliding" ? n - i : i)
    printf "]; 0;\n"
  }'
}

# One line of count terms: the first, then the rest each with its operator.
chain() {  # first rest count
  printf '%s' "$1"
  repeat_text "$2" $(( $3 - 1 ))
  printf ';\n'
}

# Two lines: an array of count integers made and filled, then a line that reads it, so that the
# array is live between them.
filled_array() {  # count
  printf 'a = [][0, %d]; # (i = 0; i < %d; i += 1) { a[i] = i; } 0;\na[0];\n' "$1" "$1"
}

cell() {  # index: "time (MB)" or what stopped the runs
  if [ -n "${med_m[$1]}" ]; then
    printf '%s (%6s)' "${med_t[$1]}" "${med_m[$1]}"
  else
    printf '%s' "${med_t[$1]}"
  fi
}

# Two inputs of sigil, by default the ordinary and the hostile input, $work/ordinary.sg and
# $work/hostile.sg, run alternately, and the ratio of their times, second / first (a bound when
# the second timed out).
pair_row() {  # label [first second]
  local ratio
  cmds=("$sigil" "$sigil") inputs=("${2:-$work/ordinary.sg}" "${3:-$work/hostile.sg}")
  run_alternating
  ratio=$(awk -v a="${med_t[0]}" -v b="${med_t[1]}" -v l="$limit" 'BEGIN {
    if (b == "timeout" && a + 0 > 0) printf "> %.0f", l / a
    else if (a + 0 > 0 && b + 0 > 0) printf "%.2f", b / a
    else printf "-"
  }')
  printf '%10s %20s %20s %8s\n' "$1" "$(cell 0)" "$(cell 1)" "$ratio"
}

hostile() {
  local n ratio
  limit=${TIMEOUT:-60}
  echo "colliding map keys: a map literal of N integer keys on one line; s (peak MB)"
  printf '%10s %20s %20s %8s\n' N "ordinary keys" "colliding keys" ratio
  for n in 30000 100000; do
    map_literal "$n" ordinary > "$work/ordinary.sg"
    map_literal "$n" colliding > "$work/hostile.sg"
    pair_row "$n"
  done
  echo
  echo "join chains: one line of N terms; s (peak MB)"
  printf '%10s %20s %20s %8s\n' N "1 + 1 + ..." '"a" ~ "a" ~ ...' ratio
  for n in 1000000 3000000; do
    chain 1 ' + 1' "$n" > "$work/ordinary.sg"
    chain '"a"' ' ~ "a"' "$n" > "$work/hostile.sg"
    pair_row "$n"
  done
  echo
  echo "collector memory: an array of N integers live between two lines; s (peak MB), bytes per"
  echo "element beyond an empty input's peak, and their ratio to those of 4,000,000 elements"
  printf '%10s %20s %14s %8s\n' N "s (peak MB)" bytes/element ratio
  local -a sizes=(0 4000000 4300000 10000000)
  cmds=() inputs=()
  for n in "${sizes[@]}"; do
    if [ "$n" = 0 ]; then : > "$work/array$n.sg"; else filled_array "$n" > "$work/array$n.sg"; fi
    cmds+=("$sigil") inputs+=("$work/array$n.sg")
  done
  run_alternating
  local j per base=
  for j in "${!sizes[@]}"; do
    per=$(awk -v n="${sizes[$j]}" -v m="${med_m[j]}" -v e="${med_m[0]}" \
      'BEGIN { if (n > 0 && m != "") printf "%.1f", (m - e) * 1048576 / n }')
    [ "$j" = 1 ] && base=$per
    ratio=$(awk -v p="$per" -v b="$base" 'BEGIN { if (p != "" && b > 0) printf "%.2f", p / b }')
    n=${sizes[$j]}
    [ "$n" = 0 ] && n=empty
    printf '%10s %20s %14s %8s\n' "$n" "$(cell "$j")" "$per" "$ratio"
  done
}

# Each pair of forms/: the same work in a form the evaluator recognises (NAME.known.sg) and as it
# is written every day (NAME.everyday.sg), which must give the same result; the ratio everyday /
# known is what writing it the everyday way costs.
forms() {
  local f name known everyday
  printf '%10s %20s %20s %8s\n' form "known s (MB)" "everyday s (MB)" ratio
  for f in forms/*.known.sg; do
    name=${f##*/} name=${name%.known.sg}
    known=$f everyday=forms/$name.everyday.sg
    "$sigil" < "$known" > "$work/out" 2>&1 || true
    sigil_result "$work/out" "$work/expected" || { echo "$known: no result" >&2; exit 1; }
    "$sigil" < "$everyday" > "$work/out" 2>&1 || true
    sigil_result "$work/out" "$work/result" || tail -n 1 "$work/out" > "$work/result"
    if ! cmp -s "$work/result" "$work/expected"; then
      echo "$name: results differ: $everyday gave \"$(show "$work/result")\"," \
        "$known \"$(show "$work/expected")\"" >&2
      exit 1
    fi
    pair_row "$name" "$known" "$everyday"
  done
}

case $mode in
  hostile) hostile ;;
  everyday) everyday ;;
  forms) forms ;;
  *) table ;;
esac
