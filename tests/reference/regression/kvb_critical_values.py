"""Simulated quantiles of the limit of the KVB statistic, to check the table
of critical values the KVB window uses (num/regression/kvb_test.h).

Under the null the statistic converges to
    F(m) = W(1)' [ int_0^1 B(r) B(r)' dr ]^-1 W(1) / m,
W an m-dimensional standard Wiener process and B(r) = W(r) - r W(1) its
bridge (Kiefer, Vogelsang and Bunzel 2000). W is approximated by scaled
partial sums of T independent standard normals. Seed, replications and grid
are fixed below; the run is non-interactive. Made with Python 3.11 and
numpy 1.24.2 (Debian 12). Run from this folder:
    python3 kvb_critical_values.py
Writes kvb_critical_values.csv: m, the simulated 90 % and 95 % quantiles.
The Monte Carlo standard error of a 95 % quantile with these replications is
about 1 % of its value; the discrete grid adds a bias of the same order.
"""
import numpy as np

SEED = 20261217
REPLICATIONS = 20000
STEPS = 500
BATCH = 500

rng = np.random.default_rng(SEED)
r = np.arange(1, STEPS + 1) / STEPS
rows = []
for m in range(1, 31):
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

with open("kvb_critical_values.csv", "w") as out:
    out.write("m,q90,q95\n")
    for m, a, b in rows:
        out.write("%d,%.4f,%.4f\n" % (m, a, b))
