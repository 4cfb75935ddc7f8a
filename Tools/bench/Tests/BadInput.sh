#!/usr/bin/env bash
# run-all against a fake build folder: a benchmark that crashes, one that hangs past a short
# time-out, one that stops with its own error, a good one in Google Benchmark's format and a managed
# one that misses a goal. The table must still be written with a row for each, the crash, the
# time-out and the error named in their rows, the good one's figures paired with its baseline, each
# managed goal with its own figure, baseline and ratio, and the run must end with a non-zero status.
set -uo pipefail
python=$1
run_all=$2
work=$(mktemp -d)
trap '[ -f "$work/hang-child.pid" ] && kill "$(cat "$work/hang-child.pid")" 2>/dev/null; rm -rf "$work"' EXIT
build=$work/build
mkdir -p "$build/Runtime/Fake"

cat >"$build/Runtime/Fake/CrashBenchmark" <<'FAKE'
#!/bin/sh
echo "about to fault"
kill -SEGV $$
FAKE
# Its child must go with it at the time-out, not only the benchmark's own process.
cat >"$build/Runtime/Fake/HangBenchmark" <<FAKE
#!/bin/sh
echo "waiting forever"
sleep 600 &
echo \$! >"$work/hang-child.pid"
wait
FAKE
# Google Benchmark's flags and its JSON figures file (the name benchmark_min_time marks the format).
cat >"$build/Runtime/Fake/GoodBenchmark" <<FAKE
#!$python
import json, sys
out = [a.split("=", 1)[1] for a in sys.argv if a.startswith("--benchmark_out=")]
assert any(a.startswith("--benchmark_min_time=") for a in sys.argv), sys.argv
figures = {"benchmarks": [
    {"name": "BM_Work", "run_type": "iteration", "real_time": 250.0, "time_unit": "ns"},
    {"name": "BM_PlainLoop", "run_type": "iteration", "real_time": 100.0, "time_unit": "ns"}]}
json.dump(figures, open(out[0], "w"))
print("BM_Work 250 ns")
FAKE
# A benchmark that stops itself with an error (Google Benchmark still ends with status 0).
cat >"$build/Runtime/Fake/ErrorBenchmark" <<FAKE
#!$python
import json, sys
out = [a.split("=", 1)[1] for a in sys.argv if a.startswith("--benchmark_out=")]
figures = {"benchmarks": [{"name": "BM_Load", "run_type": "iteration", "error_occurred": True,
                           "error_message": "wrong row count", "real_time": 0, "time_unit": "ns"}]}
json.dump(figures, open(out[0], "w"))
print("benchmark_min_time")
FAKE
# A managed benchmark: figure lines, then the goals about them; a missed goal ends it with status 1.
mkdir -p "$build/Assets/Fake"
cat >"$build/Assets/Fake/ManagedFakeBenchmark.sh" <<'FAKE'
echo "calls, ns per call, best of 7 rounds:"
echo "  Widget.Call 30.0, empty call 10.0: 3.00x"
echo "  Widget.Find 12.0, bare lookup 8.0: 1.50x"
echo "  goal MISSED: Widget.Call within 2x the empty call"
echo "  goal met: Widget.Find within 2x its bare lookup"
echo "FAIL Widgets: missed 1 goal(s): Widget.Call within 2x the empty call"
exit 1
FAKE
chmod +x "$build"/Runtime/Fake/* "$build"/Assets/Fake/*

doc=$work/performance.md
start=$(date +%s)
"$python" "$run_all" "$build" --out "$doc" --timeout 3 >"$work/log.txt" 2>&1
status=$?
elapsed=$(( $(date +%s) - start ))
cat "$work/log.txt"
[ -f "$doc" ] && cat "$doc"

fail() { echo "FAIL: $*"; exit 1; }
[ "$status" -ne 0 ] || fail "run-all exited 0 with a crashed and a hung benchmark"
[ -f "$doc" ] || fail "no table written"
grep -Eq '^\| CrashBenchmark \|.*\| crashed \(SIGSEGV\) \|$' "$doc" || fail "the crash is not in its row"
grep -Eq '^\| HangBenchmark \|.*\| time-out after 3 s \|$' "$doc" || fail "the time-out is not in its row"
grep -Eq '^\| GoodBenchmark \| BM_Work \| 250 ns \| BM_PlainLoop 100 ns \| 2\.50 \| .*\| ok \|$' "$doc" \
  || fail "the good benchmark's row is missing or not paired with its baseline"
grep -Eq '^\| GoodBenchmark \| BM_PlainLoop \| 100 ns \| \(a baseline\) \|' "$doc" || fail "the baseline's own row is missing"
grep -Eq '^- cores: [0-9]+ online' "$doc" || fail "the machine's cores are not shown"
grep -Eq '^- load average \(1, 5, 15 min\): [0-9.]+, ' "$doc" || fail "the machine's load is not shown"
grep -Eq '^\| ErrorBenchmark \| BM_Load \| error: wrong row count \|.*\| failed \(1 benchmark error\) \|$' "$doc" \
  || fail "the benchmark's own error is not in its row"
grep -Eq '^\| ManagedFakeBenchmark \| Widget.Call \| 30 ns \| empty call 10 ns \| 3\.00 \| Widget.Call within 2x the empty call \| no \| ok \(goals missed\) \|$' "$doc" \
  || fail "the managed goal's row lacks its figure, baseline or ratio"
grep -Eq '^\| ManagedFakeBenchmark \| Widget.Find \| 12 ns \| bare lookup 8 ns \| 1\.50 \| .*\| yes \|' "$doc" \
  || fail "the second managed goal is not paired with its own figure line"
grep -q '3 crashed, failed or timed out' "$doc" || fail "the count of faults is wrong"
sleep 0.2
# (a killed child whose parent is gone may linger as a zombie until it is reaped: that is gone too)
state=$(ps -o stat= -p "$(cat "$work/hang-child.pid")" 2>/dev/null || true)
if [ -n "$state" ] && [ "${state#Z}" = "$state" ]; then fail "the hung benchmark's child still runs after its time-out"; fi
[ "$elapsed" -lt 30 ] || fail "the hung benchmark was not stopped at its time-out (${elapsed} s)"

# A build folder that does not exist is refused with a message naming it.
"$python" "$run_all" "$work/missing" --out "$work/none.md" >"$work/missing.txt" 2>&1
[ $? -eq 2 ] || fail "a missing build folder did not give status 2"
grep -q "$work/missing" "$work/missing.txt" || fail "the message does not name the missing folder"
[ ! -e "$work/none.md" ] || fail "a table was written for a missing build folder"
echo "PASS"
