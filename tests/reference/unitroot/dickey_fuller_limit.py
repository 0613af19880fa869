#!/usr/bin/python3
"""The limits of the Dickey-Fuller normalised-bias (rho) quantiles, without
simulation: for a Gaussian random walk of T observations the event
n(a) <= c (n = T - 1 observations in the regression of z(t) - z(t-1) on
z(t-1) and no term, a constant, or a constant and t) is e'A(c)e <= 0 for the
vector e of the T standard normal steps and a symmetric matrix A(c), so its
probability is the distribution function of a weighted sum of independent
chi-square(1) variables at 0, computed from the eigenvalues of A(c) by the
inversion formula of its characteristic function (a numerical integral).
The quantile at each level is found by root finding in c, exactly up to the
integral's accuracy, for T = 125, 250, 500 and 1000; the limit comes from
these by Richardson extrapolation in 1/T (eliminating the 1/T and 1/T^2
terms with the three largest T), and the same with the three smallest T
gives an estimate of the extrapolation's own error.

Run from this folder: /usr/bin/python3 dickey_fuller_limit.py (numpy 1.24,
scipy 1.10); it writes dickey_fuller_limit.csv. Several minutes on 4 cores.
"""
import csv
import math
import os
from concurrent.futures import ProcessPoolExecutor

os.environ["OPENBLAS_NUM_THREADS"] = "1"  # one thread per process of the pool
os.environ["OMP_NUM_THREADS"] = "1"

import numpy as np
from scipy import integrate, optimize

SIZES = (125, 250, 500, 1000)
LEVELS = (0.001, 0.01, 0.025, 0.05, 0.10, 0.50, 0.90, 0.95, 0.975, 0.99)
# Rough values that start the bracket of the root search only.
START = {1: (-20, -13, -10, -8, -5.7, -0.5, 0.9, 1.3, 1.6, 2.0),
         2: (-28, -20, -17, -14, -11, -3.7, -0.1, 0.6, 1.0, 1.6),
         3: (-39, -29, -25, -21, -18, -8.6, -3.6, -2.6, -1.8, -0.9)}


def forms(T, case):
    """The matrices P = sym(S'MD) and B = S'MS with x = Se, d = De."""
    n = T - 1
    S = np.tril(np.ones((n, T)))  # x(i) = e(1) + ... + e(i), i = 1..n
    D = np.zeros((n, T))
    D[np.arange(n), np.arange(1, T)] = 1.0
    terms = [np.ones(n), np.arange(1.0, n + 1)][: case - 1]
    M = np.eye(n)
    if terms:
        X = np.column_stack(terms)
        M -= X @ np.linalg.solve(X.T @ X, X.T)
    MS = M @ S
    P = S.T @ (M @ D)
    return (P + P.T) / 2, S.T @ MS, n


def below_zero(lam):
    """P(sum lam_j chi2_1 <= 0)."""
    lam = lam[np.abs(lam) > 1e-13 * np.max(np.abs(lam))]
    lam = lam / np.max(np.abs(lam))

    def integrand(u):
        if u == 0:
            return 0.5 * np.sum(lam)
        theta = 0.5 * np.sum(np.arctan(lam * u))
        log_rho = 0.25 * np.sum(np.log1p((lam * u) ** 2))
        if log_rho > 700:
            return 0.0
        return math.sin(theta) / (u * math.exp(log_rho))

    total, pieces = 0.0, [0, 1, 10, 100, 1000, 1e4, 1e5, 1e6]
    for a, b in zip(pieces, pieces[1:]):
        v, _ = integrate.quad(integrand, a, b, limit=400, epsabs=1e-13, epsrel=1e-11)
        total += v
    return 0.5 - total / math.pi


def quantile(args):
    T, case, level, start = args
    P, B, n = forms(T, case)
    f = lambda c: below_zero(np.linalg.eigvalsh(P - (c / n) * B)) - level
    lo, hi = start - 1.0, start + 1.0
    while f(lo) > 0:
        lo -= 2.0
    while f(hi) < 0:
        hi += 2.0
    return optimize.brentq(f, lo, hi, xtol=1e-7)


def richardson(q, sizes):
    """The limit of a + b/T + c/T^2 through three (T, q) points."""
    X = np.array([[1.0, 1.0 / T, 1.0 / T ** 2] for T in sizes])
    return np.linalg.solve(X, np.array(q))[0]


def main():
    jobs = [(T, case, level, START[case][k]) for case in (1, 2, 3) for k, level in enumerate(LEVELS) for T in SIZES]
    with ProcessPoolExecutor(4) as pool:
        values = list(pool.map(quantile, jobs))
    table = {job[:3]: v for job, v in zip(jobs, values)}
    with open("dickey_fuller_limit.csv", "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["statistic", "level", "limit", "extrapolation_error"] + [f"T{T}" for T in SIZES])
        for case in (1, 2, 3):
            for level in LEVELS:
                q = [table[(T, case, level)] for T in SIZES]
                limit = richardson(q[1:], SIZES[1:])
                error = abs(limit - richardson(q[:3], SIZES[:3]))
                w.writerow([f"rho {case}", f"{100 * level:g}", f"{limit:.4f}", f"{error:.4f}"] +
                           [f"{v:.4f}" for v in q])


if __name__ == "__main__":
    main()
