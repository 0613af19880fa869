# Reference values of the ICM test with chosen instruments, written from the
# test's definitions in plain numpy (no code of the suite):
#   - the estimation-effect matrix S = A^-1 B A^-1 of an OLS fit, as the HC0
#     sandwich (X'X)^-1 X' diag(u^2) X (X'X)^-1 times n;
#   - T(1), T(2) and T(1)/T(2) by the pairwise kernel sums, on an OLS model
#     (cross-section), a nonlinear model (exponential response) and a time
#     series OLS model with lagged instruments, for both weight functions;
#   - the same integrals on small samples by numerical integration of z(x)^2
#     and s^2(x) over the box (scipy.integrate), which checks the kernels.
# Inputs are the data sets of tests/reference/regression and
# tests/reference/nonlinear. Run from this folder:
#   /usr/bin/python3 shapetst_integrals.py   (numpy 1.24.2, scipy 1.10.1)
import csv
import itertools
import math

import numpy as np
from scipy import integrate


def read_csv(path):
    with open(path) as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]


def bounded(z):
    mean = z.mean(axis=0)
    sd = z.std(axis=0, ddof=1)
    return np.arctan((z - mean) / sd)


def sandwich(u, dg):
    n = len(u)
    a = dg.T @ dg / n
    b = (dg * (u**2)[:, None]).T @ dg / n
    ai = np.linalg.inv(a)
    return ai, ai @ b @ ai


def lagged(s, lags, t, j, m):
    r = t - lags[j] - (m - 1)
    return s[r, j] if r >= 0 else 0.0


def kernel(s, lags, ts, c, weight, t1, t2):
    p = s.shape[1]
    positions = max(t1, t2) + 1 if ts else 1
    k = 1.0
    for m in range(1, positions + 1):
        g = c / m**2
        for j in range(p):
            y1 = lagged(s, lags, t1, j, m)
            y2 = lagged(s, lags, t2, j, m)
            if weight == 1:
                f = g * (y1 - y2)
                k *= math.sin(f) / f if abs(f) > 1e-20 else 1.0
            else:
                f = g * (y1 + y2)
                k *= math.sinh(f) / f if abs(f) > 1e-20 else 1.0
    return k


def exact(s, lags, ts, c, weight, u, dg, ai, sw):
    n = len(u)
    K = np.array([[kernel(s, lags, ts, c, weight, i, l) for l in range(n)] for i in range(n)])
    t1 = u @ K @ u / n
    m1 = dg.T @ K @ dg / n**2  # integral of b b'
    m2 = dg.T @ K @ (dg * (u**2)[:, None]) / n**2  # integral of b d'
    t2 = (u**2 * np.diag(K)).sum() / n + np.trace(sw @ m1) - 2 * np.trace(ai @ m2.T)
    return t1, t2


def integrands(x, s, lags, ts, c, weight, u, dg, ai, sw):
    # x: positions x p weight parameters
    n, p = s.shape
    w = np.empty(n)
    for t in range(n):
        a = 0.0
        for m in range(1, (t + 1 if ts else 1) + 1):
            for j in range(p):
                a += x[m - 1][j] * lagged(s, lags, t, j, m) / m**2
        w[t] = math.cos(a) + math.sin(a) if weight == 1 else math.exp(a)
    z2 = (u @ w) ** 2 / n
    b = dg.T @ w / n
    d = dg.T @ (u**2 * w) / n
    s2 = (u**2 * w**2).sum() / n + b @ sw @ b - 2 * b @ ai @ d
    return z2, s2


def numeric(s, lags, ts, c, weight, u, dg, ai, sw):
    n, p = s.shape
    positions = n if ts else 1
    dims = positions * p
    vol = (2 * c) ** dims

    def f(*xs, which):
        x = np.array(xs).reshape(positions, p)
        return integrands(x, s, lags, ts, c, weight, u, dg, ai, sw)[which]

    opts = {"epsabs": 1e-13, "epsrel": 1e-12, "limit": 200}
    t1 = integrate.nquad(lambda *xs: f(*xs, which=0), [[-c, c]] * dims, opts=[opts] * dims)[0] / vol
    t2 = integrate.nquad(lambda *xs: f(*xs, which=1), [[-c, c]] * dims, opts=[opts] * dims)[0] / vol
    return t1, t2


def num(x):
    return "%.17g" % x


out = []

# OLS, cross-section: y on x1, x2, x3 and the intercept, complete rows only.
_, rows = read_csv("../regression/least_squares_cross_input.csv")
rows = [r for r in rows if "NA" not in r]
data = np.array(rows, dtype=float)
y, z = data[:, 0], data[:, 1:4]
X = np.column_stack([z, np.ones(len(y))])
beta = np.linalg.lstsq(X, y, rcond=None)[0]
u = y - X @ beta
n = len(y)
ai, sw = sandwich(u, X)
xtxi = np.linalg.inv(X.T @ X)
hc0n = n * (xtxi @ (X.T * u**2) @ X @ xtxi)
for i, j in itertools.product(range(4), range(4)):
    out.append(("ols_hc0n_%d%d" % (i + 1, j + 1), hc0n[i, j]))
s = bounded(z)
for weight, c in ((1, 5.0), (2, 1.0)):
    t1, t2 = exact(s, [0, 0, 0], False, c, weight, u, X, ai, sw)
    out += [("ols_w%d_t1" % weight, t1), ("ols_w%d_t2" % weight, t2), ("ols_w%d_stat" % weight, t1 / t2)]

# Nonlinear least squares: y = b2 exp(b1 x), instrument x.
_, rows = read_csv("../nonlinear/nlls_exponential_input.csv")
data = np.array(rows, dtype=float)
yn, xn = data[:, 0], data[:, 1]
_, est = read_csv("../nonlinear/nlls_exponential.csv")
est = {r[0]: float(r[1]) for r in est}
b1, b2 = est["b1"], est["b2"]
un = yn - b2 * np.exp(b1 * xn)
dgn = np.column_stack([b2 * xn * np.exp(b1 * xn), np.exp(b1 * xn)])
ain, swn = sandwich(un, dgn)
sn = bounded(xn[:, None])
for weight, c in ((1, 5.0), (2, 5.0)):
    t1, t2 = exact(sn, [0], False, c, weight, un, dgn, ain, swn)
    out += [("nls_w%d_t1" % weight, t1), ("nls_w%d_t2" % weight, t2), ("nls_w%d_stat" % weight, t1 / t2)]

# OLS, time series: y on x, x(-1), y(-1) and the intercept (observations
# 2..80); instruments y with minimum lag 1 and x with minimum lag 0.
_, rows = read_csv("../regression/least_squares_ts_input.csv")
data = np.array(rows, dtype=float)
yt, xt = data[1:, 0], data[1:, 1]
Xt = np.column_stack([xt, data[:-1, 1], data[:-1, 0], np.ones(len(yt))])
ut = yt - Xt @ np.linalg.lstsq(Xt, yt, rcond=None)[0]
ait, swt = sandwich(ut, Xt)
st = bounded(np.column_stack([yt, xt]))
for weight, c in ((1, 5.0), (2, 1.0)):
    t1, t2 = exact(st, [1, 0], True, c, weight, ut, Xt, ait, swt)
    out += [("ts_w%d_t1" % weight, t1), ("ts_w%d_t2" % weight, t2), ("ts_w%d_stat" % weight, t1 / t2)]

# Numerical integration on small samples: the first 5 OLS rows with the
# instruments x1 and x2 (a 2-dimensional box) and the derivatives x1, x2, 1, and the first 3 rows of the
# time series with the instrument x at lag 0 (3 lag positions).
small = slice(0, 5)
ss = bounded(z[small, :2])
Xc = X[small][:, [0, 1, 3]]
ais, sws = sandwich(u[small], Xc)
for weight in (1, 2):
    e1, e2 = exact(ss, [0, 0], False, 1.0, weight, u[small], Xc, ais, sws)
    q1, q2 = numeric(ss, [0, 0], False, 1.0, weight, u[small], Xc, ais, sws)
    out += [("small_cs_w%d_t1" % weight, q1), ("small_cs_w%d_t2" % weight, q2)]
    assert abs(e1 - q1) < 1e-9 * max(1, abs(q1)) and abs(e2 - q2) < 1e-9 * max(1, abs(q2))
small = slice(0, 3)
sst = bounded(xt[small, None])
Xs = np.column_stack([np.ones(3), xt[small]])
ais, sws = sandwich(ut[small], Xs)
for weight in (1, 2):
    e1, e2 = exact(sst, [0], True, 1.0, weight, ut[small], Xs, ais, sws)
    q1, q2 = numeric(sst, [0], True, 1.0, weight, ut[small], Xs, ais, sws)
    out += [("small_ts_w%d_t1" % weight, q1), ("small_ts_w%d_t2" % weight, q2)]
    assert abs(e1 - q1) < 1e-8 * max(1, abs(q1)) and abs(e2 - q2) < 1e-8 * max(1, abs(q2))

# The mirrored upper triangle of S in place of S: the largest change of an
# element and of T(2) on the OLS data (cos + sin, c = 5).
mirrored = np.triu(sw) + np.triu(sw, 1).T
t1a, t2a = exact(s, [0, 0, 0], False, 5.0, 1, u, X, ai, sw)
t1b, t2b = exact(s, [0, 0, 0], False, 5.0, 1, u, X, ai, mirrored)
out += [("mirror_s_change", np.abs(mirrored - sw).max()), ("mirror_t2_change", abs(t2b - t2a))]

with open("shapetst_integrals.csv", "w") as f:
    f.write("name,value\n")
    for name, value in out:
        f.write("%s,%s\n" % (name, num(value)))
