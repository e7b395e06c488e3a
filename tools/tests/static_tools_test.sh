#!/usr/bin/env bash
# static_tools_test.sh REFERENCE STATIC [EMULATOR]: the static formix-run and
# formix-sweep in folder STATIC run with an empty environment from an empty
# folder (under EMULATOR, such as qemu-aarch64, when given) and give byte for
# byte what the normal build's in folder REFERENCE give: traces, the JSON
# summary (its build version and wall time aside), and frames. The sweep is
# checked where it can start its runs, without an emulator. Says what differs,
# or in one line at the end what was the same.
set -euo pipefail
reference=$(cd "$1" && pwd)
static=$(cd "$2" && pwd)
emulator=()
[ $# -ge 3 ] && emulator=("$(command -v "$3")")

fail() {
  echo "static_tools_test: $*" >&2
  exit 1
}

for program in formix-run formix-sweep; do
  file "$static/$program" | grep -q "statically linked" ||
    fail "$static/$program is not statically linked: $(file -b "$static/$program")"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"

# Runs the static program NAME with the words given, from the empty folder
# with an empty environment; output in $work/static.out.
static() {
  local name=$1
  shift
  (cd "$work/empty" && env -i "${emulator[@]}" "$static/$name" "$@") >"$work/static.out"
}
normal() {
  local name=$1
  shift
  (cd "$work" && "$reference/$name" "$@") >"$work/normal.out"
}
same() {
  local what=$1
  shift
  static "$@"
  normal "$@"
  cmp -s "$work/static.out" "$work/normal.out" || fail "$what differs: $*"
}
# The summary without the two fields that tell the build and the machine.
# Rows of a sweep in the order of their runs.
machineFree() { sed -E 's/"version":"[^"]*",//g; s/"wall_seconds":[^,]*,//g' "$1" | sort; }

thousand=(--ants 1000 --delay 0 --seed 7)

same trace formix-run --trace --events 20000
same trace formix-run --trace "${thousand[@]}" --events 20000

static formix-run "${thousand[@]}" --events 20000 --summary json
normal formix-run "${thousand[@]}" --events 20000 --summary json
grep -q '"trace_hash":"[0-9a-f]\{16\}"' "$work/static.out" || fail "no trace hash in the summary"
[ "$(machineFree "$work/static.out")" = "$(machineFree "$work/normal.out")" ] ||
  fail "the JSON summary differs: $(cat "$work/static.out") against $(cat "$work/normal.out")"

for run in "--events 300" "${thousand[*]} --events 900 --every 3"; do
  read -r -a words <<<"$run"
  rm -rf "$work/frames-static" "$work/frames-normal"
  static formix-run "${words[@]}" --frames "$work/frames-static"
  normal formix-run "${words[@]}" --frames "$work/frames-normal"
  [ -n "$(ls "$work/frames-static")" ] || fail "no frames: $run"
  diff -r "$work/frames-static" "$work/frames-normal" >/dev/null || fail "the frames differ: $run"
done
checked="traces, the JSON summary and frames"

# A sweep finds the formix-run beside it, as on a node the two copied together.
if [ ${#emulator[@]} -eq 0 ]; then
  sweep=(--vary ants=2,5 --replicates 2 --events 2000 --seed 1 --jobs 2)
  static formix-sweep "${sweep[@]}" --out "$work/sweep-static" 2>/dev/null
  normal formix-sweep "${sweep[@]}" --out "$work/sweep-normal" 2>/dev/null
  [ "$(machineFree "$work/sweep-static/results.jsonl")" = \
    "$(machineFree "$work/sweep-normal/results.jsonl")" ] || fail "the sweep's results differ"
  checked="traces, the JSON summary, frames and a sweep's results"
fi
echo "static_tools_test: ${static#"$PWD"/} gives the $checked of ${reference#"$PWD"/}${emulator:+ (under ${emulator[0]##*/})}"
