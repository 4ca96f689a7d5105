#!/bin/bash
# The engine's speed on every vector path this CPU has: a table of path x kernel x one worker x
# all workers, medians of three runs, with the machine's load before and after; then the one-worker
# market pass beside the same pass in NumPy (bench/numpy_market_pass.py, float32 and float64) on
# the same market, the NumPy pass run right after each path's market benchmark. Run from the
# project root after a build (build/bench); takes a few minutes. Read the figures with the load,
# and pin the run on a shared machine (taskset -c 12-14 scripts/engine-table.sh).
set -euo pipefail
bench=${1:-build/bench}
python=${PYTHON:-/usr/bin/python3}
out=$(mktemp -d)
mkdir "$out/numpy"
numpy=0
if "$python" -c 'import numpy' 2>/dev/null; then
  numpy=1
  "$bench/tavri_market_arrays" "$out/numpy/market"
else
  echo "NumPy comparison skipped: $python has no numpy (scripts/install-deps.sh --bench installs it)"
fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for path in baseline avx2 avx512; do
  if ! TAVRI_VECTOR_PATH=$path "$bench/tavri_bench_market" --benchmark_filter=NONE >/dev/null 2>&1; then
    echo "$path: not on this CPU, skipped"
    continue
  fi
  run() {  # program, filter, file
    TAVRI_VECTOR_PATH=$path "$bench/$1" --benchmark_filter="$2" --benchmark_repetitions=3 \
      --benchmark_format=json >"$out/$path.$3.json" 2>/dev/null
  }
  run tavri_bench_market 'BM_CalcMarket/workers:(1|0)/cold:0' market
  if [ "$numpy" = 1 ]; then
    for dtype in float32 float64; do
      OPENBLAS_NUM_THREADS=1 "$python" bench/numpy_market_pass.py "$out/numpy/market" --dtype $dtype \
        >"$out/numpy/$path.$dtype.json"
    done
  fi
  run tavri_bench_calibration 'BM_ReShare' reshare
  run tavri_bench_calibration 'BM_CalcImage' image
  run tavri_bench_distances 'latlong:(0|1)/barriers:(0|50)/workers:(1|0)/length:100' distances
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'PY'
import json, os, re, statistics, sys
out = sys.argv[1]
rows = {}  # (path, kernel) -> {workers: text}
def median(values):
    return statistics.median(values) if values else None
for name in sorted(os.listdir(out)):
    if name == 'numpy':
        continue
    path, part, _ = name.split('.')
    data = json.load(open(os.path.join(out, name)))
    runs = {}
    for b in data.get('benchmarks', []):
        # the medians Google Benchmark reports over the repetitions
        if b.get('run_type') == 'aggregate' and b.get('aggregate_name') == 'median':
            runs.setdefault(b['run_name'], []).append(b)
    for run_name, bs in runs.items():
        workers = 'one' if re.search(r'workers:1/|/1/|/1$', run_name) else 'all'
        if part == 'market':
            kernel, value = 'market pass (pairs/s)', median([b['items_per_second'] for b in bs])
            text = f'{value/1e6:,.0f} M'
        elif part == 'reshare':
            kernel, value = 're-share (ms)', median([b['real_time'] for b in bs])
            text = f'{value:.2f}'
        elif part == 'image':
            kernel = 'image refit pass (ms, per re-share)'
            text = f"{median([b['pass_ms'] for b in bs]):.2f} ({median([b['pass_per_reshare'] for b in bs]):.2f})"
        else:
            m = re.search(r'latlong:(\d)/barriers:(\d+)', run_name)
            kind = ('lat/long' if m.group(1) == '1' else 'planar') + (' 50 barriers' if m.group(2) != '0' else '')
            kernel = f'distances {kind} (routes/s)'
            value = median([b['routes/s'] for b in bs])
            text = f'{value/1e9:.2f} G' if value >= 1e9 else f'{value/1e6:.1f} M'
        rows.setdefault((kernel, path), {})[workers] = text
print('| kernel | path | one worker | all workers |')
print('|---|---|---|---|')
for (kernel, path), w in sorted(rows.items()):
    print(f"| {kernel} | {path} | {w.get('one', '')} | {w.get('all', '')} |")

# The one-worker market pass against the NumPy pass measured right after it: the ratio of the
# medians, and in brackets its range over the rounds (slowest engine run against the fastest
# NumPy round, fastest against slowest), which shows how much the shared machine moved them.
numpy_dir = os.path.join(out, 'numpy')
lines = []
for path in ('baseline', 'avx2', 'avx512'):
    market = os.path.join(out, f'{path}.market.json')
    if not os.path.exists(market):
        continue
    one = [b for b in json.load(open(market))['benchmarks'] if re.search(r'workers:1/', b['run_name'])]
    engine = median([b['items_per_second'] for b in one
                     if b.get('run_type') == 'aggregate' and b.get('aggregate_name') == 'median'])
    runs = [b['items_per_second'] for b in one if b.get('run_type') == 'iteration'] or [engine]
    cells = [f'{engine/1e6:,.0f} M ({min(runs)/1e6:,.0f}-{max(runs)/1e6:,.0f})']
    for dtype in ('float32', 'float64'):
        name = os.path.join(numpy_dir, f'{path}.{dtype}.json')
        if not os.path.exists(name):
            break
        result = json.load(open(name))
        np_rate = result['pairs_per_s']
        pairs = np_rate * result['median_seconds']
        np_rates = [pairs / t for t in result['seconds_per_pass']] or [np_rate]
        cells += [f'{np_rate/1e6:,.1f} M',
                  f'{engine/np_rate:.1f}x ({min(runs)/max(np_rates):.1f}-{max(runs)/min(np_rates):.1f})']
    if len(cells) == 5:
        lines.append(f"| {path} | {' | '.join(cells)} |")
if lines:
    print()
    print('| path | market pass, one worker (pairs/s, runs) | NumPy float32 (pairs/s) | ratio (range) '
          '| NumPy float64 (pairs/s) | ratio (range) |')
    print('|---|---|---|---|---|---|')
    print('\n'.join(lines))
PY
rm -rf "$out"
