#!/usr/bin/python3
"""The simulation that checks the shipped tables of the unit root tests:
the fractiles of the nonlinear-trend statistics (t-value of a, Am, Fm and
T-tilde for m = 1..20 polynomials, p = 0), the HOAC and DHOAC critical
values and Breitung's critical values, each simulated under its null from
Gaussian random walks (with drift 0; every statistic is invariant to the
drift and the starting value it is meant for) and set beside the shipped
value with its Monte Carlo error.

Written from the statistics' formulas with numpy, independently of the
program's code. A shipped value whose distance to the simulated one exceeds
three Monte Carlo errors is marked for replacement by the simulated value,
rounded to the shipped value's decimals.

Run from this folder: /usr/bin/python3 table_check.py (numpy 1.24); it
writes table_check.csv and prints a summary. About a minute.
"""
import csv

import numpy as np

from statistics import detrended_polynomials

SEED = 20261219
LEVELS = (0.025, 0.05, 0.10, 0.90, 0.95, 0.975)

# Fractiles F(2), F(3), F(4), F(8), F(9), F(10) of the shipped table (the
# levels above), rows m = 1..20 (T-tilde 3..20).
SHIPPED = {}
with open("shipped_fractiles.csv") as f:
    for r in csv.DictReader(f):
        SHIPPED[(r["statistic"], int(r["m"]))] = [float(r[k]) for k in ("f2", "f3", "f4", "f8", "f9", "f10")]


def quantiles_with_error(x, levels):
    """Sample quantiles and their Monte Carlo errors, the density at each
    quantile estimated from the quantiles a little below and above it."""
    R = len(x)
    out = []
    for a in levels:
        q = np.quantile(x, a)
        h = 0.01
        lo, hi = np.quantile(x, max(a - h, 0.0)), np.quantile(x, min(a + h, 1.0))
        density_inverse = (hi - lo) / (min(a + h, 1.0) - max(a - h, 0.0))
        out.append((q, density_inverse * np.sqrt(a * (1 - a) / R)))
    return out


def nonlinear_trend(rng, n, R, batch):
    N = n - 1
    P = detrended_polynomials(N, 20, np.arange(1.0, N + 2))
    stats = {(s, m): [] for s in ("t", "Am", "Fm", "Ttilde") for m in range(1, 21)}
    for _ in range(R // batch):
        z = np.cumsum(rng.standard_normal((batch, n)), axis=1)
        dz = np.diff(z, axis=1)
        zl = z[:, :-1]
        ssr0 = np.sum((dz - dz.mean(axis=1, keepdims=True)) ** 2, axis=1)
        S = np.sum(z[:, 1:] ** 2, axis=1)
        for m in range(1, 21):
            Q, _ = np.linalg.qr(P[:N, : m + 1])
            zt = zl - (zl @ Q) @ Q.T
            dt = dz - (dz @ Q) @ Q.T
            szz = np.sum(zt * zt, axis=1)
            a = np.sum(zt * dt, axis=1) / szz
            ssr = np.sum((dt - a[:, None] * zt) ** 2, axis=1)
            s2 = ssr / (N - (m + 2))
            stats[("t", m)].append(a / np.sqrt(s2 / szz))
            stats[("Am", m)].append(N * a)
            stats[("Fm", m)].append((ssr0 - ssr) / ((m + 1) * s2))
            if m >= 3:
                A = dz @ P[:N, 1 : m + 1]
                B = z[:, 1:] @ P[:N, : m + 1]
                sigma2 = S / N - np.sum((B / N) ** 2, axis=1)
                F = np.column_stack([P[0, 1 : m + 1], P[N, 1 : m + 1]])
                QF, _ = np.linalg.qr(F)
                r = A - (A @ QF) @ QF.T
                stats[("Ttilde", m)].append(np.sum(r * r, axis=1) / sigma2)
    return {k: np.concatenate(v) for k, v in stats.items() if v}


def hoac(z, i, detrend, mu=2.0, alpha=5.0, delta=0.5):
    B, n = z.shape
    q = delta * mu / (3 * mu + 2)
    p = 1 + int(np.floor(alpha * n ** q))
    x = z
    if detrend:
        t = np.arange(1.0, n + 1)
        X = np.column_stack([np.ones(n), t])
        x = x - (x @ X) @ np.linalg.inv(X.T @ X) @ X.T
    x = x - x.mean(axis=1, keepdims=True)
    s0 = np.sum(x ** 2, axis=1)
    s1 = np.sum(x[:, : n - p] ** 2, axis=1)
    s2 = np.sum(x[:, : n - p - 1] ** 2, axis=1)
    a = np.sum(x[:, p:] * x[:, :-p], axis=1)
    d = np.sum(x[:, p + 1 :] * x[:, : -p - 1], axis=1)
    rp, rp1 = (a / s1, d / s2) if i == 1 else (a / s0, d / s0)
    c = p * (rp1 - rp) / (rp - 1)
    with np.errstate(invalid="ignore"):
        return np.where(c > 0, n * (rp - 1) / (p * np.abs(c) ** mu), -float(n) * n)


def breitung(z, kind):
    B, n = z.shape
    y = z
    if kind == 2:
        y = y - y.mean(axis=1, keepdims=True)
    elif kind == 3:
        t = np.arange(1.0, n + 1)
        X = np.column_stack([np.ones(n), t])
        y = y - (y @ X) @ np.linalg.inv(X.T @ X) @ X.T
    return np.sum(np.cumsum(y, axis=1) ** 2, axis=1) / n ** 2 / np.sum(y ** 2, axis=1)


def decimals(table):
    return {"Am": 1, "HOAC": 1, "DHOAC": 1, "Breitung": 5}.get(table, 2)


rows = []


def compare(table, row, levels, shipped, simulated):
    for level, s, (q, e) in zip(levels, shipped, simulated):
        z = (s - q) / e
        replace = abs(z) > 3
        rows.append([table, row, level, s, round(q, 6), round(e, 6), round(z, 2),
                     round(q, decimals(table)) if replace else s])


rng = np.random.default_rng(SEED)
NL_N, NL_R = 1000, 20000
sim = nonlinear_trend(rng, NL_N, NL_R, 2000)
for s in ("t", "Am", "Fm", "Ttilde"):
    for m in range(1, 21):
        if (s, m) in sim:
            compare(s, m, LEVELS, SHIPPED[(s, m)], quantiles_with_error(sim[(s, m)], LEVELS))

HOAC_N, HOAC_R = 5000, 20000
h = {k: [] for k in ("HOAC1", "HOAC2", "DHOAC1", "DHOAC2")}
for _ in range(HOAC_R // 1000):
    z = np.cumsum(rng.standard_normal((1000, HOAC_N)), axis=1)
    for i in (1, 2):
        h["HOAC%d" % i].append(hoac(z, i, False))
        h["DHOAC%d" % i].append(hoac(z, i, True))
shipped_hoac = {"HOAC1": (-14.0, -11.2), "HOAC2": (-15.7, -13.1), "DHOAC1": (-20.6, -17.1), "DHOAC2": (-22.4, -18.9)}
for k, v in h.items():
    compare(k.rstrip("12"), int(k[-1]), (0.05, 0.10), shipped_hoac[k], quantiles_with_error(np.concatenate(v), (0.05, 0.10)))

BR_R = 50000
shipped_breitung = {(1, 100): (0.02150, 0.03126), (1, 250): (0.01999, 0.02932), (1, 500): (0.01986, 0.02920),
                    (2, 100): (0.01004, 0.01435), (2, 250): (0.01003, 0.01433), (2, 500): (0.01046, 0.01473),
                    (3, 100): (0.00342, 0.00436), (3, 250): (0.00344, 0.00442), (3, 500): (0.00355, 0.00450)}
for n in (100, 250, 500):
    values = {k: [] for k in (1, 2, 3)}
    for _ in range(BR_R // 5000):
        z = np.cumsum(rng.standard_normal((5000, n)), axis=1)
        for kind in (1, 2, 3):
            values[kind].append(breitung(z, kind))
    for kind in (1, 2, 3):
        compare("Breitung", kind * 1000 + n, (0.05, 0.10), shipped_breitung[(kind, n)],
                quantiles_with_error(np.concatenate(values[kind]), (0.05, 0.10)))

with open("table_check.csv", "w", newline="") as f:
    w = csv.writer(f)
    w.writerow(["table", "row", "level", "shipped", "simulated", "mc_error", "z", "used"])
    w.writerows(rows)
print("nonlinear trend: n = %d, %d replications; HOAC: n = %d, %d; Breitung: %d; seed %d"
      % (NL_N, NL_R, HOAC_N, HOAC_R, BR_R, SEED))
for r in rows:
    if r[3] != r[7]:
        print("%-8s %5d %6.3f shipped %10.5f simulated %10.5f (error %.5f, z %6.2f) -> %s" % tuple(r[:7] + [r[7]]))
