# Times a vectorised numpy version of the SICM test of a logit model (the
# data's statistics and B bootstrap replications, each a draw, a Newton
# re-estimation, a draw and nc statistics over all pairs, two conditioning
# variables), the counterpart of bench/sicm_timing.cpp. The replications are
# timed on `reps` of them and scaled to B.
#   /usr/bin/python3 sicm_numpy_timing.py [n=1000] [B=500] [nc=10] [reps=10]
import sys
import time

import numpy as np
from scipy import special

n, B, nc, reps = (int(a) for a in (sys.argv[1:] + ["1000", "500", "10", "10"][len(sys.argv) - 1:]))
rng = np.random.default_rng(20261220)
X = np.column_stack([rng.uniform(-1, 1, n), rng.uniform(0, 3, n), np.ones(n)])
b0 = np.array([0.8, -0.5, 0.3])
draw = lambda b: (rng.uniform(size=n) <= special.expit(X @ b)).astype(float)
y = draw(b0)
Z = np.arctan((X[:, :2] - X[:, :2].mean(0)) / X[:, :2].std(0, ddof=1))
grid = [1 + 0.5 * i for i in range(nc)]


def psi(x, c):
    cx = c * x
    with np.errstate(invalid="ignore", divide="ignore"):
        return np.where(np.abs(cx) < 1e-5, 1.0, np.sin(cx) / cx)


def stat(a, b, c):
    w = psi(Z[:, 0][:, None] - Z[:, 0][None, :], c) * psi(Z[:, 1][:, None] - Z[:, 1][None, :], c)
    d = psi(a[:, None] - a[None, :], c) + psi(b[:, None] - b[None, :], c) - psi(a[:, None] - b[None, :], c) - psi(
        b[:, None] - a[None, :], c)
    return (np.sum(1 - psi(b - a, c)) + np.sum(np.triu(w * d, 1))) / n


def standardize(a, b):
    m, s = a.mean(), a.std(ddof=1)
    return np.arctan((a - m) / s), np.arctan((b - m) / s)


def mle(yy):
    b = b0.copy()
    for _ in range(1000):
        F = special.expit(X @ b)
        step = np.linalg.solve((X * (F * (1 - F))[:, None]).T @ X, X.T @ (yy - F))
        b = b + step
        if np.max(np.abs(step)) < 1e-4:
            break
    return b


t0 = time.time()
a, b = standardize(y, draw(b0))
S = [stat(a, b, c) for c in grid]
t1 = time.time()
for _ in range(reps):
    ys = draw(b0)
    a, b = standardize(ys, draw(mle(ys)))
    [stat(a, b, c) for c in grid]
t2 = time.time()
total = (t1 - t0) + (t2 - t1) / reps * B
print("numpy n=%d B=%d nc=%d: %.1f s (replications timed on %d)" % (n, B, nc, total, reps))
