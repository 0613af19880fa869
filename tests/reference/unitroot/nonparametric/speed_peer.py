#!/usr/bin/python3
"""The stand-in peer for the speed of a simulated ADF p-value: 10,000
replications at n = 500 of the ADF test with a constant and p = 4 under an
AR(4) null model with wild-bootstrap errors, in numpy on one thread: the
paths made for all replications at once, then the t-value of the lagged
level by a loop over np.linalg.lstsq and by batched normal equations.

Run: OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 /usr/bin/python3 speed_peer.py
"""
import time

import numpy as np

n, p, R = 500, 4, 10000
t = np.arange(n)
z = np.cumsum(np.sin(1.7 * t) + 0.3 * np.cos(0.31 * t * t))


def adf_design(z):
    dz = np.diff(z)
    rows = np.arange(p + 2, n + 1)
    cols = [z[rows - 2]] + [dz[rows - j - 2] for j in range(1, p + 1)] + [np.ones(len(rows))]
    return np.column_stack(cols), dz[p:]


# AR(4) null model for the differences, no drift.
dz = np.diff(z)
X0 = np.column_stack([dz[p - j: n - 1 - j] for j in range(1, p + 1)])
b = np.linalg.lstsq(X0, dz[p:], rcond=None)[0]
absres = np.abs(dz[p:] - X0 @ b)

start = time.perf_counter()
rng = np.random.default_rng(1)
Z = np.tile(z, (R, 1))
E = rng.standard_normal((R, n - p - 1)) * absres
for k in range(p + 1, n):
    h = E[:, k - p - 1] + sum(b[j - 1] * (Z[:, k - j] - Z[:, k - j - 1]) for j in range(1, p + 1))
    Z[:, k] = Z[:, k - 1] + h
made = time.perf_counter()

stats = np.empty(R)
for r in range(R):
    X, y = adf_design(Z[r])
    coef, ssr, _, _ = np.linalg.lstsq(X, y, rcond=None)
    N, K = X.shape
    s2 = ssr[0] / (N - K)
    stats[r] = coef[0] / np.sqrt(s2 * np.linalg.inv(X.T @ X)[0, 0])
looped = time.perf_counter()

# Batched: all designs at once, normal equations solved together.
rows = np.arange(p + 2, n + 1)
DZ = np.diff(Z, axis=1)
XB = np.stack([Z[:, rows - 2]] + [DZ[:, rows - j - 2] for j in range(1, p + 1)] + [np.ones((R, len(rows)))], axis=2)
YB = DZ[:, p:]
G = np.einsum("rnk,rnl->rkl", XB, XB)
Ginv = np.linalg.inv(G)
coef = np.einsum("rkl,rl->rk", Ginv, np.einsum("rnk,rn->rk", XB, YB))
U = YB - np.einsum("rnk,rk->rn", XB, coef)
s2 = np.sum(U * U, axis=1) / (len(rows) - XB.shape[2])
stats_b = coef[:, 0] / np.sqrt(s2 * Ginv[:, 0, 0])
batched = time.perf_counter()

assert np.allclose(stats, stats_b)
print("paths %.3f s, lstsq loop %.3f s, batched %.3f s" % (made - start, looped - made, batched - looped))
print("fastest whole run: %.3f s" % (made - start + min(looped - made, batched - looped)))
