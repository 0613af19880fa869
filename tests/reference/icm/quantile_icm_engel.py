# Reference values for the ICM estimation of a 25 % quantile regression on a
# step of its objective: food expenditure on income and a constant, the
# household budget data shipped with statsmodels (statsmodels.datasets.engel,
# copied as it stands to quantile_icm_engel_data.csv). The start values are
# the regression quantile by scipy's linear programming, checked against
# statsmodels' QuantReg, rounded to single precision as the estimation
# program hands them over; the objective is the ICM statistic with the held
# terms (p = 10 percent adjusted, f = 24 of 235), written from the formulas
# in plain numpy, at the start values and at the start values with one
# parameter moved.
# Made with Python 3.11, numpy 1.24.2, scipy 1.10.1 and statsmodels 0.13.5
# (Debian 12). Run from this folder: /usr/bin/python3 quantile_icm_engel.py
# Writes quantile_icm_engel.csv with rows quantity,i,value.
import csv
import math

import numpy as np
import statsmodels.api as sm
from scipy.optimize import linprog

rows = list(csv.DictReader(open("quantile_icm_engel_data.csv")))
income = np.array([float(r["income"]) for r in rows])
y = np.array([float(r["foodexp"]) for r in rows])
X = np.column_stack([income, np.ones(len(y))])  # the order of X.TMP: income, then the constant
n, K = X.shape
q = 0.25

c = np.concatenate([np.zeros(K), q * np.ones(n), (1 - q) * np.ones(n)])
A = np.hstack([X, np.eye(n), -np.eye(n)])
lp = linprog(c, A_eq=A, b_eq=y, bounds=[(None, None)] * K + [(0, None)] * (2 * n), method="highs")
qr = sm.QuantReg(y, X).fit(q=q, max_iter=10000, p_tol=1e-12)
assert np.allclose(lp.x[:K], qr.params, rtol=1e-6), (lp.x[:K], qr.params)
start = np.array([float(np.float32(b)) for b in lp.x[:K]])


def instrument(col, d):
    f32 = np.float32
    N = len(col)
    mean = f32(np.sum(col) / N)
    e = np.array([f32(f32(x) - mean) for x in col], dtype=np.float32)
    s = f32(math.sqrt(sum(float(x) * float(x) for x in e) / (N - 1)))
    return np.arctan(d * e.astype(np.float64) / float(s))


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


def psi(u):
    return (np.sign(u) + 2 * q - 1) / (2 * math.sqrt(q * (1 - q)))


def residuals(b):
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


# d = 1, c = 5, m = 100 points, the weight sin + cos (exact I(2) = 1), seed 50000.
m, cc, seed = 100, 5.0, 50000.0
v = instrument(income, 1.0)
x = (np.array(subtractive(seed, m)) - 0.5) * (cc + cc)
W = np.cos(np.outer(x, v)) + np.sin(np.outer(x, v))  # m x n
f = round(0.10 * n)
u = residuals(start)
order = by_absolute_residual(u, f)
adj, held = order[:f], order[f:]
z0 = W[:, held] @ psi(u[held]) / math.sqrt(n)


def objective(b):
    zz = z0 + W[:, adj] @ psi(residuals(b)[adj]) / math.sqrt(n)
    return float(np.float32(np.sum(zz ** 2) / m))


out = [("start", i + 1, start[i]) for i in range(K)]
out.append(("objective", 0, objective(start)))
# The constant moved down by 4 and by 6, the slope by 0.005.
for i, (di, delta) in enumerate([(1, -4.0), (1, -6.0), (0, -0.005)]):
    b = start.copy()
    b[di] += delta
    out.append(("moved", i + 1, objective(b)))
with open("quantile_icm_engel.csv", "w") as fh:
    fh.write("quantity,i,value\n")
    for r in out:
        fh.write("%s,%d,%.17g\n" % r)
