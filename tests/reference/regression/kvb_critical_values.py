"""Simulated quantiles of the limit of the KVB statistic, to check the table
of critical values the KVB window uses (num/regression/kvb_test.h).

Under the null the statistic converges to
    F(m) = W(1)' [ int_0^1 B(r) B(r)' dr ]^-1 W(1) / m,
W an m-dimensional standard Wiener process and B(r) = W(r) - r W(1) its
bridge. W is approximated by scaled
partial sums of T independent standard normals. Seed, replications and grid
are fixed below; the run is non-interactive. Made with Python 3.11 and
numpy 1.24.2 (Debian 12). Run from this folder:
    python3 kvb_critical_values.py
Writes kvb_critical_values.csv: m, the simulated 90 % and 95 % quantiles.
The Monte Carlo standard error of a 95 % quantile with these replications is
about 1 % of its value; the discrete grid adds a bias of the same order.

    python3 kvb_critical_values.py focus
runs m = 12 to 16 only, with ten times the replications, into
kvb_critical_values_focus.csv (a closer look at the table's m = 14).
"""
import sys

import numpy as np

FOCUS = len(sys.argv) > 1 and sys.argv[1] == "focus"
SEED = 20261217 + (1 if FOCUS else 0)
REPLICATIONS = 200000 if FOCUS else 20000
STEPS = 500
BATCH = 500
RESTRICTIONS = range(12, 17) if FOCUS else range(1, 31)
OUTPUT = "kvb_critical_values_focus.csv" if FOCUS else "kvb_critical_values.csv"

rng = np.random.default_rng(SEED)
r = np.arange(1, STEPS + 1) / STEPS
rows = []
for m in RESTRICTIONS:
    stats = []
    for _ in range(REPLICATIONS // BATCH):
        W = np.cumsum(rng.standard_normal((BATCH, STEPS, m)), axis=1) / np.sqrt(STEPS)
        W1 = W[:, -1, :]
        B = W - r[None, :, None] * W1[:, None, :]
        C = np.einsum("bti,btj->bij", B, B) / STEPS
        x = np.linalg.solve(C, W1[:, :, None])[:, :, 0]
        stats.append(np.einsum("bi,bi->b", W1, x) / m)
    stats = np.concatenate(stats)
    q90, q95 = np.quantile(stats, [0.9, 0.95])
    rows.append((m, q90, q95))
    print(m, q90, q95, flush=True)

with open(OUTPUT, "w") as out:
    out.write("m,q90,q95\n")
    for m, a, b in rows:
        out.write("%d,%.4f,%.4f\n" % (m, a, b))
