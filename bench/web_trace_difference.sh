#!/usr/bin/env bash
# web_trace_difference.sh NATIVE_FORMIX_RUN WASM_FORMIX_RUN_JS [EVENTS]: for the
# seven colonies of the model's tests, the first event at which the trace of
# formix-run built for the web (under Node) differs from the native one's,
# within EVENTS events (1000000). A table in Markdown; "none" where the traces
# agree throughout.
set -euo pipefail
native=$1
wasm=$2
events=${3:-1000000}

colonies=(
  ""                                        # the default colony
  "--ants 5 --delay 0.25"                   # tools/tests/test_headless_run.cpp
  "--ants 5 --delay 0.25 --seed 3"          # the browser tests' colony
  "--seed 3"                                # tools/tests/frame_pixels.py, small window
  "--seed 5"                                # tools/tests/test_experiments.cpp
  "--ants 2 --good-smell 0.06 --turn-chance 0.2"  # tools/tests/test_sweep.cpp
  "--ants 1000 --delay 0 --seed 7"          # tools/tests/static_tools_test.sh
)

echo "| colony | first event that differs (of $events) | the native line | the web build's |"
echo "|---|---|---|---|"
for colony in "${colonies[@]}"; do
  read -r -a options <<<"$colony"
  difference=$(cmp <("$native" --trace --events "$events" "${options[@]}" 2>/dev/null) \
    <(node --no-experimental-fetch "$wasm" --trace --events "$events" "${options[@]}" 2>/dev/null) \
    2>/dev/null | head -n 1 || true)
  line=$(sed -n 's/.* line \([0-9]*\).*/\1/p' <<<"$difference")
  if [ -z "$line" ]; then
    echo "| ${colony:-defaults} | none | | |"
    continue
  fi
  mine=$("$native" --trace --events "$line" "${options[@]}" | sed -n "${line}p")
  theirs=$(node --no-experimental-fetch "$wasm" --trace --events "$line" "${options[@]}" | sed -n "${line}p")
  echo "| ${colony:-defaults} | $line | \`$mine\` | \`$theirs\` |"
done
