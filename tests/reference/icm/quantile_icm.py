# Reference values of the ICM test of a median or quantile regression and of
# its objective, written from the formulas in plain numpy: psi, the random
# points of the subtractive generator, z(x), I(1), the simulated and the
# exact I(2), the statistics, and the objective with the held terms.
# The start values are gretl's (quantile_icm_start.inp), checked here against
# a least absolute deviations fit by scipy's linear programming.
# Made with Python 3.11, numpy 1.24.2 and scipy 1.10.1 (Debian 12).
# Run from this folder: /usr/bin/python3 quantile_icm.py
#
# Data: Longley's employment y on a constant, GNP (x2) and unemployment (x3),
# quantile_icm_longley.csv (the columns y, x2 and x3 of the NIST file
# ../regression/nist/Longley.dat, copied as they stand). Writes
# quantile_icm.csv with rows
# case,quantity,i,value.
import csv
import math

import numpy as np
from scipy.optimize import linprog

rows = list(csv.DictReader(open("quantile_icm_longley.csv")))
y = np.array([float(r["y"]) for r in rows])
X = np.column_stack([np.ones(len(y)), [float(r["x2"]) for r in rows], [float(r["x3"]) for r in rows]])
raw = X[:, 1:]
n, K = X.shape
start = {}
for r in csv.DictReader(open("quantile_icm_start.csv")):
    start.setdefault(float(r["q"]), []).append(float(r["value"]))


def check_start(q):
    # min sum q u+ + (1-q) u-, y = X b + u+ - u-
    c = np.concatenate([np.zeros(K), q * np.ones(n), (1 - q) * np.ones(n)])
    A = np.hstack([X, np.eye(n), -np.eye(n)])
    res = linprog(c, A_eq=A, b_eq=y, bounds=[(None, None)] * K + [(0, None)] * (2 * n), method="highs")
    b = np.array(start[q])
    loss = lambda b: np.sum(np.where(y - X @ b > 0, q, q - 1) * (y - X @ b))
    assert abs(loss(b) - res.fun) <= 1e-9 * abs(res.fun), (q, loss(b), res.fun)
    assert np.allclose(b, res.x[:K], rtol=1e-8), (b, res.x[:K])


def instruments(raw, d):
    f32 = np.float32
    N, J = raw.shape
    v = np.empty((N, J))
    for j in range(J):
        col = raw[:, j]
        mean = f32(np.sum(col) / N)
        e = np.array([f32(f32(x) - mean) for x in col], dtype=np.float32)
        s = f32(math.sqrt(sum(float(x) * float(x) for x in e) / (N - 1)))
        v[:, j] = np.arctan(d * e.astype(np.float64) / float(s))
    return v


def subtractive(seed, count):
    MBIG, MSEED = 4000000.0, 1618033.0
    ma = [0.0] * 56
    mj = MSEED - seed
    mj = mj - math.trunc(mj / MBIG) * MBIG
    if mj < 0:
        mj += MBIG
    ma[55] = mj
    mk = 1.0
    for i in range(1, 55):
        ii = (21 * i) % 55
        ma[ii] = mk
        mk = mj - mk
        if mk < 0:
            mk += MBIG
        mj = ma[ii]
    for _ in range(4):
        for i in range(1, 56):
            ma[i] -= ma[1 + (i + 30) % 55]
            if ma[i] < 0:
                ma[i] += MBIG
    inext, inextp = 0, 31
    out = []
    for _ in range(count):
        inext = inext % 55 + 1
        inextp = inextp % 55 + 1
        mj = ma[inext] - ma[inextp]
        if mj < 0:
            mj += MBIG
        ma[inext] = mj
        out.append(float(np.float32(mj / MBIG)))
    return out


def points(m, d, c, seed):
    u = np.array(subtractive(seed, m * d)).reshape(m, d)
    return (u - 0.5) * (c + c)


def psi(u, q):
    s = np.sign(u)
    if round(100 * q) == 50:
        return s
    return (s + 2 * q - 1) / (2 * math.sqrt(q * (1 - q)))


def weight(s, w):
    return np.exp(s) if w == 0 else np.cos(s) + np.sin(s)


def exact_i2(v, c, w):
    if w == 1:
        return 1.0
    y4 = 4 * c * v
    g = np.where(np.abs(y4) > 1e-30, (np.exp(2 * c * v) - np.exp(-2 * c * v)) / np.where(y4 == 0, 1, y4), 1.0)
    return np.mean(np.prod(g, axis=1))


def residuals(b):
    # y(t) minus each x(t, i) b(i) in turn, as the formula adds them up
    u = y.copy()
    for i in range(K):
        u = u - X[:, i] * b[i]
    return u


def by_absolute_residual(u, f):
    a = list(range(len(u)))
    for p in range(f):
        found = p
        for g in range(p + 1, len(u)):
            if abs(u[a[g]]) < abs(u[a[found]]):
                found = g
        a[p], a[found] = a[found], a[p]
    return a


out = []


def put(case, quantity, i, value):
    out.append((case, quantity, i, "%.17g" % value))


cases = [("median_sincos", 0.5, 1.0, 5.0, 100, 1, 43210.0),
         ("median_exp", 0.5, 1.0, 1.0, 50, 0, 777.0),
         ("q25_sincos_d2", 0.25, 2.0, 2.0, 80, 1, 31415.0)]
for q in start:
    check_start(q)
for name, q, dscale, c, m, w, seed in cases:
    b = np.array(start[q])
    v = instruments(raw, dscale)
    x = points(m, v.shape[1], c, seed)
    u = residuals(b)
    p = psi(u, q)
    W = weight(x @ v.T, w)  # m x n
    z = W @ p / math.sqrt(n)
    i1 = np.sum(z ** 2) / m
    si2 = np.mean(np.mean(W ** 2, axis=1))
    ei2 = exact_i2(v, c, w)
    for t in range(n):
        put(name, "v1", t + 1, v[t, 0])
        put(name, "psi", t + 1, p[t])
    for j in range(5):
        put(name, "z", j + 1, z[j])
        put(name, "x1", j + 1, x[j, 0])
    put(name, "I1", 0, i1)
    put(name, "simulatedI2", 0, si2)
    put(name, "exactI2", 0, ei2)
    put(name, "simulated", 0, i1 / si2)
    put(name, "exact", 0, i1 / ei2)
    # The objective with f = 4 adjusted residuals (p = 25 percent), held terms
    # at the start values, at the start values moved by delta.
    f = 4
    order = by_absolute_residual(u, f)
    adj, held = order[:f], order[f:]
    z0 = W[:, held] @ p[held] / math.sqrt(n)
    delta = np.array([3.0, -0.0005, 0.02])
    bt = b + delta
    e = residuals(bt)[adj]
    zz = z0 + W[:, adj] @ psi(e, q) / math.sqrt(n)
    put(name, "objective", 0, np.sum(zz ** 2) / m / ei2)

with open("quantile_icm.csv", "w") as fh:
    fh.write("case,quantity,i,value\n")
    for r in out:
        fh.write(",".join(str(c) for c in r) + "\n")
