#!/usr/bin/python3
"""The peer for the speed of Breitung's simulated p-values: k = 4 series of
n = 500 observations, no drift, 10,000 replications for each r = 0..3
(q = 4, 3, 2, 1 Gaussian walks), in vectorised numpy: the walks of a batch
at once, demeaned, their partial sums, the two moment matrices by einsum and
the sum of the q generalized eigenvalues as the trace of P^-1 L. The C++
run of the same work is BM_BreitungPValues in bench/.

Run: taskset -c 4-14 /usr/bin/python3 speed_peer.py (numpy uses the BLAS
threads it finds); prints the seconds of the best of three runs.
"""
import time

import numpy as np

n, k, R, BATCH = 500, 4, 10000, 2500
observed = [2000.0, 1000.0, 500.0, 100.0]


def cell(rng, q, s_obs):
    above = 0
    for _ in range(R // BATCH):
        z = np.cumsum(rng.standard_normal((BATCH, n, q)), axis=1)
        z -= z.mean(axis=1, keepdims=True)
        Z = np.cumsum(z, axis=1)
        L = np.einsum("btp,btq->bpq", z, z) / n
        P = np.einsum("btp,btq->bpq", Z, Z) / n
        s = n**2 * np.trace(np.linalg.solve(P, L), axis1=1, axis2=2)
        above += int(np.sum(s > s_obs))
    return above


def run():
    rng = np.random.default_rng(7)
    return [cell(rng, k - r, observed[r]) for r in range(k)]


best = None
for _ in range(3):
    start = time.perf_counter()
    counts = run()
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(f"numpy: {best:.3f} s, counts {counts}")
