#!/usr/bin/python3
"""The simulation that checks the built-in critical values of the
nonparametric cointegration tests: the lambda-min tables (levels 20, 10 and
5 %, n = 1..10 series, r0 = 0..n-1) and the lambda-max and trace tables of
the tests of x = Hy (n = 2..10, r = 1..n-1, s = 1..r).

Each value is a quantile of the limiting null distribution of its
statistic (N -> infinity), simulated from the weighted sums of Gaussian
random walks of T = 501 observations (N = 500 differences) and of Gaussian
white noise, with c = 1. Written from the formulas of the tests with numpy,
independently of the program's code:

  a(j, i) = sqrt(8) pi j N^(-3/2) sum_t cos(2 pi j (t - 1/2)/N) z(t + 1, i)
  b(j, i) = sqrt(2/N) sum_t cos(2 pi j (t - 1/2)/N) (z(t + 1, i) - z(t, i))
  A(m) = sum_{j<=m} a_j a_j',  B(m) = sum_{j<=m} b_j b_j'

lambda-min, H0: r = r0 among n series: the (r0 + 1)-th smallest generalized
eigenvalue of A(m) w.r.t. B(m) + c A(m)^-1 / N^2, m by the rule of the
level. The r0 stationary directions have eigenvalues of order N^-2, and
in the limit the others are those of the n - r0 random walks alone; so the
limit is the smallest eigenvalue of the problem of n - r0 walks with the
same m. (With the r0 stationary series in the sample the statistic comes
near that limit only slowly: for n = 2, r0 = 1, m = 2 its 20 % quantile is
0.34 at N = 500, 0.26 at N = 5000, 0.253 at N = 20000, against 0.25 for the
walk alone.) H0 is rejected below the value: the lower quantile.

restriction x = Hy, r vectors among n series, H of s columns spanning
cointegrating vectors: A = A(2n), B* = (A + c A^-1 / N^2)^-1, mu the
generalized eigenvalues of H'AH w.r.t. H'B*H. With the level sums U_W of
the n - r walks and U_S of the s stationary series that H picks (2n x s),
N^2 mu tends to c times the generalized eigenvalues of U_S'U_S w.r.t.
U_S'M U_S, M the projection off the columns of U_W; both are invariant to
the scale of each stationary series, so white noise stands for any.
lambda-max is the largest, trace the sum; H0 is rejected above the value:
the upper quantile.

breitung, q common trends, n = 500: n^2 times the sum of the q generalized
eigenvalues of L = (1/n) sum z z' w.r.t. P = (1/n) sum Z Z', z the q walks
demeaned (no drift) or detrended (drift), Z their partial sums; H0 is
rejected above the value: the upper quantile (R_BREITUNG walks of n = 500
from their own seed, so the other tables' numbers do not move).

The Monte Carlo error of a quantile is sqrt(a(1 - a)/R) over the density,
the density taken from the quantiles one percent on either side; z is the
distance of the table value from the simulated one in these errors. The
tables carry a Monte Carlo error of their own (and the rounding to their
decimals), which shows in the spread of z over all cells of a table: about
2 where this simulation alone would give 1. So z is divided by that spread
(1.4826 times the median absolute deviation of z over the table, at least
1), and a value whose scaled distance exceeds five is marked for
replacement by the simulated value, rounded to the table's decimals
(`used`); with over a thousand values checked, a smaller bound would mark
good ones by chance.

Run from this folder: /usr/bin/python3 table_check.py (numpy 1.24); it
writes table_check.csv and prints the cells marked. A few minutes.
"""
import csv
import re

import numpy as np

SEED = 20261220
R = 40000  # replications of each n
BATCH = 4000
T = 501
N = T - 1
C = 1.0
LOWER = (0.20, 0.10, 0.05)
UPPER = (0.80, 0.90, 0.95)
THRESHOLD = 5.0
R_BREITUNG = 40000
N_BREITUNG = 500


def choose_m(n, r0, level):
    """Weight functions of the lambda-min test (level 0, 1, 2 = 20, 10, 5 %)."""
    if r0 > 0:
        return n
    if level == 0:
        return n if n <= 5 else n + 1
    if level == 1:
        return n if n <= 2 else (n + 1 if n <= 9 else n + 2)
    return 1 if n == 1 else (n + 1 if n <= 6 else n + 2)


def read_tables():
    """The tables as they stand in the description of the program."""
    text = open("shipped_tables.md").read().splitlines()
    lmin = {}
    for level, title in enumerate(("Level 20 %", "Level 10 %", "Level 5 %")):
        i = next(k for k, line in enumerate(text) if line.startswith(title))
        for line in text[i + 1 : i + 14]:
            m = re.match(r"^\| (\d) \|(.*)\|$", line)
            if not m:
                continue
            r0 = int(m.group(1))
            for n, cell in enumerate(m.group(2).split("|"), 1):
                if cell.strip():
                    lmin[(level, n, r0)] = float(cell)
    restr = {}
    for name in ("lambda-max", "trace"):
        i = next(k for k, line in enumerate(text) if line.startswith("Restriction " + name))
        for line in text[i + 2 :]:
            if not line.startswith("|"):
                break
            m = re.match(r"^\| (\d+) \| (\d) \|(.*)$", line)
            if not m:
                continue
            n, r = int(m.group(1)), int(m.group(2))
            cells = [c.strip() for c in m.group(3).split("|") if c.strip()]
            for s, cell in enumerate(cells, 1):
                restr[(name, n, r, s)] = [float(v) for v in cell.split("/")]
    breitung = {}
    i = next(k for k, line in enumerate(text) if line.startswith("Breitung"))
    for line in text[i + 2 :]:
        if not line.startswith("|"):
            break
        m = re.match(r"^\| (\d) \|(.*)\|$", line)
        if not m:
            continue
        q = int(m.group(1))
        cells = [c.strip() for c in m.group(2).split("|")]
        for (percent, drift), cell in zip(((10, False), (10, True), (5, False), (5, True)), cells):
            decimals = len(cell.split(".")[1]) if "." in cell else 0
            breitung[(drift, percent, q)] = (float(cell), decimals)
    return lmin, restr, breitung


def simulate_breitung(rng, q, drift, R, batch=4000):
    n = N_BREITUNG
    t = np.arange(1, n + 1, dtype=float)
    X = np.column_stack([np.ones(n), t]) if drift else np.ones((n, 1))
    Xp = np.linalg.pinv(X)
    out = []
    for _ in range(R // batch):
        w = np.cumsum(rng.standard_normal((batch, n, q)), axis=1)
        z = w - np.einsum("tk,bkq->btq", X, np.einsum("kt,btq->bkq", Xp, w))
        Z = np.cumsum(z, axis=1)
        L = np.einsum("btp,btq->bpq", z, z) / n
        P = np.einsum("btp,btq->bpq", Z, Z) / n
        out.append(n**2 * np.trace(np.linalg.solve(P, L), axis1=1, axis2=2))
    return np.concatenate(out)


def quantile_and_error(x, a):
    q = np.quantile(x, a)
    h = 0.01
    lo, hi = np.quantile(x, a - h), np.quantile(x, a + h)
    return q, (hi - lo) / (2 * h) * np.sqrt(a * (1 - a) / len(x))


def weighted_sums(e, walk):
    """Level and difference sums (batch x 20 x n) of walks (cumulated e) or
    of white noise e (batch x T x n)."""
    z = np.cumsum(e, axis=1) if walk else e
    t = np.arange(1, N + 1)
    j = np.arange(1, 21)
    W = np.cos(2 * np.pi * np.outer(j, t - 0.5) / N)  # 20 x N
    a = np.sqrt(8) * np.pi * j[None, :, None] * N**-1.5 * np.einsum("jt,btn->bjn", W, z[:, 1:, :])
    b = np.sqrt(2.0 / N) * np.einsum("jt,btn->bjn", W, np.diff(z, axis=1))
    return a, b


def outer_sum(x, m):
    return np.einsum("bjp,bjq->bpq", x[:, :m, :], x[:, :m, :])


def generalized_eigenvalues(A, B):
    """Ascending eigenvalues of A x = lambda B x, B positive definite (batched)."""
    L = np.linalg.cholesky(B)
    Li = np.linalg.inv(L)
    return np.linalg.eigvalsh(Li @ A @ np.swapaxes(Li, 1, 2))


def simulate(rng, lmin_stats, restr_stats):
    for n in range(1, 11):
        for _ in range(R // BATCH):
            e = rng.standard_normal((BATCH, T, n))
            aw, bw = weighted_sums(e, True)
            ae, _ = weighted_sums(e, False)
            for r0 in range(n):
                # the limit: the n - r0 walks alone
                q = n - r0
                for level in range(3):
                    m = choose_m(n, r0, level)
                    A = outer_sum(aw[:, :, :q], m)
                    Bs = outer_sum(bw[:, :, :q], m) + C * np.linalg.inv(A) / N**2
                    lam = generalized_eigenvalues(A, Bs)
                    lmin_stats.setdefault((level, n, r0), []).append(lam[:, 0])
            for r in range(1, n):
                m = 2 * n
                UW = aw[:, :m, : n - r]
                proj = UW @ np.linalg.solve(np.swapaxes(UW, 1, 2) @ UW, np.swapaxes(UW, 1, 2))
                for s in range(1, r + 1):
                    US = ae[:, :m, n - r : n - r + s]
                    P = np.swapaxes(US, 1, 2) @ US
                    Q = P - np.swapaxes(US, 1, 2) @ proj @ US
                    mu = C * generalized_eigenvalues(P, Q)
                    restr_stats.setdefault(("lambda-max", n, r, s), []).append(mu[:, -1])
                    restr_stats.setdefault(("trace", n, r, s), []).append(mu.sum(axis=1))


def main():
    lmin, restr, breitung = read_tables()
    rng = np.random.default_rng(SEED)
    lmin_stats, restr_stats = {}, {}
    simulate(rng, lmin_stats, restr_stats)
    raw = []  # table, level, n, r, s, shipped, simulated, error, decimals
    for (level, n, r0), shipped in sorted(lmin.items(), key=lambda kv: (kv[0][0], kv[0][2], kv[0][1])):
        x = np.concatenate(lmin_stats[(level, n, r0)])
        q, err = quantile_and_error(x, LOWER[level])
        raw.append(["lambda-min", (20, 10, 5)[level], n, r0, "", shipped, q, err, 5])
    for (name, n, r, s), shipped3 in sorted(restr.items(), key=lambda kv: (kv[0][0], kv[0][1], kv[0][2], kv[0][3])):
        x = np.concatenate(restr_stats[(name, n, r, s)])
        for level in range(3):
            q, err = quantile_and_error(x, UPPER[level])
            raw.append([name, (20, 10, 5)[level], n, r, s, shipped3[level], q, err, 2])
    brng = np.random.default_rng(SEED + 1)
    for drift in (False, True):
        for q in range(1, 9):
            x = simulate_breitung(brng, q, drift, R_BREITUNG)
            for percent in (10, 5):
                shipped, decimals = breitung[(drift, percent, q)]
                value, err = quantile_and_error(x, 1 - percent / 100)
                raw.append(["breitung-drift" if drift else "breitung-nodrift", percent, q, "", "", shipped, value, err,
                            decimals])
    spread = {}
    for table in ("lambda-min", "lambda-max", "trace", "breitung-nodrift", "breitung-drift"):
        z = np.array([(row[5] - row[6]) / row[7] for row in raw if row[0] == table])
        spread[table] = max(1.0, 1.4826 * np.median(np.abs(z - np.median(z))))
        print(f"{table}: spread of z {spread[table]:.2f}")
    rows = []
    for table, level, n, r, s, shipped, q, err, decimals in raw:
        z = (shipped - q) / err
        scaled = z / spread[table]
        used = round(q, decimals) if abs(scaled) > THRESHOLD else shipped
        fmt = "%.6f" if decimals == 5 else "%.4f"
        rows.append([table, level, n, r, s, f"{shipped:.{decimals}f}", fmt % q, fmt % err, f"{z:.2f}", f"{scaled:.2f}",
                     f"{used:.{decimals}f}"])
    with open("table_check.csv", "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["table", "level", "n", "r", "s", "shipped", "simulated", "mc_error", "z", "z_scaled", "used"])
        w.writerows(rows)
    marked = [row for row in rows if abs(float(row[9])) > THRESHOLD]
    print(f"{len(rows)} values, {len(marked)} marked")
    for row in marked:
        print(row)


if __name__ == "__main__":
    main()
