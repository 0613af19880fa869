#!/usr/bin/python3
"""The limit of the Dickey-Fuller rho distribution functions at a few points,
without simulation, by the exact method of dickey_fuller_limit.py: at T
observations P(n(a) <= x) is the probability that a weighted sum of
chi-square(1) variables is at most 0 (the inversion formula of its
characteristic function), for T = 250, 500 and 1000; the limit is the
Richardson extrapolation in 1/T through these three, and the same with
T = 125, 250 and 500 gives an estimate of the extrapolation's own error.
The points are the 5 and 10 percent quantiles of the table and a value
near the middle of each distribution.

Run from this folder: /usr/bin/python3 dickey_fuller_cdf.py (numpy 1.24,
scipy 1.10); it writes dickey_fuller_cdf.csv. About a minute on 4 cores.
"""
import csv
import os
from concurrent.futures import ProcessPoolExecutor

os.environ["OPENBLAS_NUM_THREADS"] = "1"
os.environ["OMP_NUM_THREADS"] = "1"

import numpy as np

from dickey_fuller_limit import below_zero, forms, richardson

SIZES = (125, 250, 500, 1000)
POINTS = {1: (-8.04, -5.71, -1.0), 2: (-14.1, -11.25, -4.0), 3: (-21.72, -18.25, -9.0)}


def cdf(args):
    T, case, x = args
    P, B, n = forms(T, case)
    return below_zero(np.linalg.eigvalsh(P - (x / n) * B))


def main():
    jobs = [(T, case, x) for case in POINTS for x in POINTS[case] for T in SIZES]
    with ProcessPoolExecutor(4) as pool:
        values = list(pool.map(cdf, jobs))
    table = {job: v for job, v in zip(jobs, values)}
    with open("dickey_fuller_cdf.csv", "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["statistic", "x", "limit", "extrapolation_error"] + [f"T{T}" for T in SIZES])
        for case in POINTS:
            for x in POINTS[case]:
                F = [table[(T, case, x)] for T in SIZES]
                limit = richardson(F[1:], SIZES[1:])
                error = abs(limit - richardson(F[:3], SIZES[:3]))
                w.writerow([f"rho {case}", f"{x:g}", f"{limit:.5f}", f"{error:.5f}"] + [f"{v:.5f}" for v in F])


if __name__ == "__main__":
    main()
