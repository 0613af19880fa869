#!/usr/bin/python3
"""The bound of the complex unit root test's scale check: under its null
model of equal components (num/unitroot/complex_root_simulation.h: m
independent components x_j(t) = 2 cos(xi_j) x_j(t-1) - x_j(t-2) + e_j(t),
xi_j = pi (2j - 1) / (2m), standard normal e_j), the 99% quantile of the
ratio of the largest to the smallest rho hat / n at the m frequencies, for
m = 2..20 at n = 200, and for m = 2, 5 at n = 100 and 400 to show that the
bound hardly moves with n. The suite's bound for m cycles is 1.5 times the
largest quantile at n = 200 for m or fewer cycles, rounded to two or three
digits, so that equal components are flagged in well under 1% of series at
any n. For comparison, the share of series flagged when one
component of two is ten times larger.

Written with numpy, independently of the program's code. Run from this
folder: /usr/bin/python3 scale_check.py (numpy 1.24); it writes
scale_check.csv. A few minutes.
"""
import csv

import numpy as np

SEED = 20261228
R = 10000


def ratios(rng, n, m, scales):
    xi = np.pi * (2 * np.arange(1, m + 1) - 1) / (2 * m)
    t = np.arange(1, n + 1)
    out = np.empty(R)
    for r0 in range(0, R, 1000):
        e = rng.standard_normal((1000, m, n)) * np.asarray(scales)[None, :, None]
        x = np.zeros_like(e)
        c = 2 * np.cos(xi)[None, :]
        x[:, :, 0] = e[:, :, 0]
        x[:, :, 1] = c * x[:, :, 0] + e[:, :, 1]
        for k in range(2, n):
            x[:, :, k] = c * x[:, :, k - 1] - x[:, :, k - 2] + e[:, :, k]
        y = x.sum(axis=1)
        s2 = y.var(axis=1, ddof=1)
        C = y @ np.cos(np.outer(t, xi))
        S = y @ np.sin(np.outer(t, xi))
        rho = 2 * (C ** 2 + S ** 2) / (n ** 2 * s2[:, None]) / n
        out[r0:r0 + 1000] = rho.max(axis=1) / rho.min(axis=1)
    return out


def main():
    rng = np.random.default_rng(SEED)
    rows = []
    for n, ms in ((200, range(2, 21)), (100, (2, 5)), (400, (2, 5))):
        for m in ms:
            q = np.quantile(ratios(rng, n, m, [1.0] * m), 0.99)
            rows.append(["equal", n, m, f"{q:.1f}", ""])
    bound2 = 1.5 * float(rows[0][3])
    for n in (100, 200, 400):
        share = np.mean(ratios(rng, n, 2, [10.0, 1.0]) > bound2)
        rows.append(["one ten times larger", n, 2, "", f"{share:.4f}"])
    with open("scale_check.csv", "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["components", "n", "m", "ratio_q99", "share_flagged"])
        w.writerows(rows)
    print(rows)


if __name__ == "__main__":
    main()
