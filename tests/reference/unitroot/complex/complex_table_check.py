# An independent simulation of the null distributions that the shipped
# table TAVOLIN.DB4 holds, in plain numpy with its own random numbers: for
# m cycles, the sum of m independent series x_j(t) = 2 cos(xi_j) x_j(t-1) -
# x_j(t-2) + e_j(t) (standard normal e, x_j(0) = x_j(-1) = 0) at the
# frequencies xi_j = pi (2j - 1) / (2m), n = 1000, and the largest of
# 2 |sum_t y(t) exp(i t xi_j)|^2 / (n^2 s2) over j, s2 the variance with
# divisor n - 1. Writes complex_table_check.csv: m, level, the quantile and
# its Monte Carlo standard error (from the density by the spread of the
# neighbouring quantiles). Run here: /usr/bin/python3 complex_table_check.py
import numpy as np

R = 20000
n = 1000
levels = [0.01, 0.05, 0.10, 0.50, 0.90]
rng = np.random.default_rng(615)
t = np.arange(1, n + 1)
with open("complex_table_check.csv", "w") as f:
    f.write("m,level,quantile,mc_error\n")
    for m in (1, 2, 3, 5, 10, 20):
        xi = np.pi * (2 * np.arange(1, m + 1) - 1) / (2 * m)
        y = np.zeros((R, n))
        for j in range(m):
            e = rng.standard_normal((R, n))
            c = 2 * np.cos(xi[j])
            x = np.zeros((R, n))
            before = np.zeros(R)
            last = np.zeros(R)
            for s in range(n):
                now = c * last - before + e[:, s]
                x[:, s] = now
                before, last = last, now
            y += x
        s2 = y.var(axis=1, ddof=1)
        stat = np.max([2 * np.abs(y @ np.exp(1j * t * w)) ** 2 / (n * n * s2) for w in xi], axis=0)
        for p in levels:
            h = min(0.005, p / 2)
            slope = (np.quantile(stat, p + h) - np.quantile(stat, p - h)) / (2 * h)
            err = slope * np.sqrt(p * (1 - p) / R)
            f.write(f"{m},{p},{np.quantile(stat, p)!r},{err!r}\n")
