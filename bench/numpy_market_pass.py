#!/usr/bin/python3
"""The market pass written in NumPy as a user of NumPy would write it, on the market that
tavri_market_arrays writes (the market-pass benchmark's 1,000 x 20,000): every facility's pull on
every sector, each sector's total pull over the open facilities, the market shares, the sector
demand, the sales and each facility's volume. Whole-array expressions with broadcasting, the
override pairs set by fancy indexing, nothing hand-tuned.

Timed as tavri_bench_market times the engine: one pass to warm up, then rounds of passes of at
least half a second each, a round's time per pass the mean over its passes; prints the rounds and
their median as JSON, with the pairs a second and how far the results lie from the engine's, and
fails when they lie further than 1e-4 (relative) from them.

    bench/numpy_market_pass.py FOLDER [--rounds 3] [--dtype float32|float64]

--rounds 0 checks the results against the engine's without timing anything.

float64 (the default) does the arithmetic in double, as the engine does, from the float32
matrices; float32 keeps everything in float32, which NumPy runs faster and less exactly.
"""
import argparse
import json
import os
import statistics
import sys
import time

import numpy as np


def load(folder):
    m = {}
    for name in os.listdir(folder):
        if name.endswith('.npy'):
            m[name[:-4]] = np.load(os.path.join(folder, name))
    with open(os.path.join(folder, 'market.json')) as f:
        m.update(json.load(f))
    return m


def first_overrides(m, kind):
    """The override list's first entry of each pair, where its value counts as set (>= 0.001)."""
    f = m[kind + '_override_facility'].astype(np.int64)
    s = m[kind + '_override_sector'].astype(np.int64)
    v = m[kind + '_override_value']
    _, first = np.unique(s * m['facilities'] + f, return_index=True)
    first = first[v[first] >= 0.001]
    return s[first], f[first], v[first]


def market_pass(m, ft):
    """Pulls, total pulls, shares, demand, sales and volumes."""
    nf = m['facilities']
    size = m['facility_size'].astype(ft)
    image = m['facility_image'].astype(ft)
    image = np.where(image >= 0.001, image, 1)
    area = ft(m['area_factor'])
    attraction = area * size * image / 100
    own = m['facility_radius'].astype(ft)
    default = min(max(m['default_radius'], 0.1), 99.99)
    radius_arg = np.where(own >= 0.01, own, ft(default))
    sector_radius = m['sector_radius'].astype(ft)
    open_ = m['facility_closed'] == 0

    d = m['distances'].astype(ft) * ft(m['map_scale'] * m['distance_factor'])
    r = np.where(sector_radius[:, None] >= 0.001, sector_radius[:, None], radius_arg[None, :])
    c = m['facility_curve'].astype(ft)
    if m['lifestyle']:
        weights = np.vstack([m['lifestyle_weights'].astype(ft) / 100, np.ones((1, nf), ft)])
        w = weights[m['sector_segment']]  # a sector without a segment takes the row of ones
    else:
        w = np.ones_like(d)

    def pull_of(w, a, c, d, r):
        x = c * 4 * d / (r * 100)
        p = w * a / (np.exp(np.minimum(x, 38)) + 1.2)
        return np.where((d > m['max_distance']) | (x > 38), 0, p)

    pull = pull_of(w, attraction, c, d, r).astype(np.float32)
    # The pairs with an override: the pull again from their own radius, curve or image.
    rs, rf, rv = first_overrides(m, 'radius')
    cs, cf, cv = first_overrides(m, 'curve')
    is_, if_, iv = first_overrides(m, 'image')
    ps = np.concatenate([rs, cs, is_])
    pf = np.concatenate([rf, cf, if_])
    pr, pc, pa = r[ps, pf].copy(), c[pf].copy(), attraction[pf].copy()
    nr, nc = len(rs), len(cs)
    pr[:nr] = rv
    pc[nr:nr + nc] = cv
    pa[nr + nc:] = area * size[if_] * iv / 100
    # A pair in more than one list takes each list's value.
    key = ps * nf + pf
    for values, first, last in ((pr, 0, nr), (pc, nr, nr + nc), (pa, nr + nc, len(ps))):
        lookup = dict(zip(key[first:last].tolist(), values[first:last].tolist()))
        values[:] = [lookup.get(k, v) for k, v in zip(key.tolist(), values.tolist())]
    pull[ps, pf] = pull_of(w[ps, pf], pa, pc, d[ps, pf], pr)

    total = (pull * open_).sum(axis=1)
    float_pct = m['sector_float_pct'].astype(ft)
    share = np.where((total > 1e-9)[:, None], pull * ((100 - float_pct) / total)[:, None], 0) * open_
    demand = m['sector_pop'].astype(ft) * m['sector_pce'] * (100 - float_pct) / 100
    sells = (total > 1e-14) & (demand > 1)
    with np.errstate(divide='ignore', invalid='ignore'):
        sales = np.where(sells[:, None], pull * (demand / total)[:, None], 0) * open_
    volume = sales.astype(np.float32).sum(axis=0)
    return pull, total, share.astype(np.float32), demand, sales.astype(np.float32), volume


def largest_relative(a, b):
    a = np.asarray(a, np.float64)
    b = np.asarray(b, np.float64)
    scale = np.maximum(np.abs(a), np.abs(b))
    return float(np.max(np.where(scale > 0, np.abs(a - b) / np.where(scale > 0, scale, 1), 0)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('folder')
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--dtype', choices=['float64', 'float32'], default='float64')
    args = parser.parse_args()
    m = load(args.folder)
    ft = np.float64 if args.dtype == 'float64' else np.float32
    pairs = m['facilities'] * m['sectors']

    _, total, _, demand, _, volume = market_pass(m, ft)  # warm: pages touched, code paths taken
    differences = {
        'total_pull': largest_relative(total, m['engine_total_pull']),
        'demand': largest_relative(demand, m['engine_demand']),
        'volume': largest_relative(volume, m['engine_volume']),
    }
    # float32 keeps about 1e-6 of the engine's results: anything far beyond is another pass.
    far = {name: d for name, d in differences.items() if not d <= 1e-4}
    if far:
        print(f'the NumPy pass is not the engine\'s: {far}', file=sys.stderr)
        sys.exit(1)
    if args.rounds == 0:  # the check alone
        json.dump({'dtype': args.dtype, 'largest_relative_difference': differences}, sys.stdout, indent=1)
        print()
        return
    rounds = []
    for _ in range(args.rounds):
        passes, start = 0, time.perf_counter()
        while True:
            market_pass(m, ft)
            passes += 1
            elapsed = time.perf_counter() - start
            if elapsed >= 0.5 and passes >= 2:
                break
        rounds.append(elapsed / passes)
    median = statistics.median(rounds)
    json.dump({
        'dtype': args.dtype,
        'numpy': np.__version__,
        'seconds_per_pass': rounds,
        'median_seconds': median,
        'pairs_per_s': pairs / median,
        'largest_relative_difference': differences,
    }, sys.stdout, indent=1)
    print()


if __name__ == '__main__':
    main()
