# References for the complex unit root program on the log of the monthly
# airline passengers (complex_series.csv, written by complex_ar_gretl.inp),
# computed here in plain numpy from the definitions, with the AR(p) fits of
# gretl's ols (complex_ar_gretl.txt):
#   complex_periodogram_cycles.csv  k, xi = 2 pi / k, rho hat(xi), k = 1..n
#   complex_periodogram_grid.csv    k, xi = pi k / 500, 1000 / k, rho hat(xi), k = 1..500
#   complex_statistic.csv           set, period, rho hat / n at the period, and the largest of the set
#   complex_ar_tests.csv            p, a(1..6), constant, sigma2 = SSR / (n - 2(p + 1)), then the
#                                   joint statistic at the periods 12, 6 and 4 and the separate ones
# rho hat(xi) = 2 |sum_t y(t) exp(i t xi)|^2 / (n s2), raw values, s2 the
# variance with divisor n - 1: the raw periodogram without taper or
# detrending (2 / n times the squared modulus of the transform), divided by
# s2. The AR statistic at xi: |1 - sum_d a(d) exp(i d xi)|^2 I(xi) / sigma2
# with I(xi) = 2 |sum_t y(t) exp(i t xi)|^2 / n; for p = 0 sigma2 is s2.
# Run here: /usr/bin/python3 complex_reference.py
import csv

import numpy as np

with open("complex_series.csv") as f:
    y = np.array([float(r[1]) for r in list(csv.reader(f))[1:]])
n = len(y)
t = np.arange(1, n + 1)
s2 = np.var(y, ddof=1)


def transform(xi):
    return np.sum(y * np.exp(1j * t * xi))


def rho_hat(xi):
    return 2 * abs(transform(xi)) ** 2 / (n * s2)


def ordinate(xi):
    return 2 * abs(transform(xi)) ** 2 / n


def fmt(v):
    return repr(float(v))


with open("complex_periodogram_cycles.csv", "w") as f:
    f.write("k,radius,rho_hat\n")
    for k in range(1, n + 1):
        xi = 2 * np.pi / k
        f.write(f"{k},{fmt(xi)},{fmt(rho_hat(xi))}\n")

N = 500
with open("complex_periodogram_grid.csv", "w") as f:
    f.write("k,radius,cycle,rho_hat\n")
    for k in range(1, N + 1):
        xi = np.pi * k / N
        f.write(f"{k},{fmt(xi)},{fmt(2 * N / k)},{fmt(rho_hat(xi))}\n")

sets = [[12], [12, 6], [12, 6, 4, 3], [12.5, 24, 6]]
with open("complex_statistic.csv", "w") as f:
    f.write("set,period,rho_over_n,largest\n")
    for i, s in enumerate(sets, 1):
        values = [rho_hat(2 * np.pi / p) / n for p in s]
        for p, v in zip(s, values):
            f.write(f"{i},{fmt(p)},{fmt(v)},{fmt(max(values))}\n")

gretl = np.loadtxt("complex_ar_gretl.txt", skiprows=1)
periods = [12, 6, 4]
with open("complex_ar_tests.csv", "w") as f:
    f.write("p,a1,a2,a3,a4,a5,a6,constant,sigma2,joint,separate12,separate6,separate4\n")
    rows = [[0] + [0] * 6 + [np.mean(y), s2]]
    for r in gretl:
        p = int(r[0])
        rows.append([p] + list(r[1:7]) + [r[7], r[8] / (n - 2 * (p + 1))])
    for row in rows:
        p, a, sigma2 = int(row[0]), np.array(row[1:7]), row[8]
        stats = []
        for period in periods:
            xi = 2 * np.pi / period
            poly = 1 - sum(a[d - 1] * np.exp(1j * d * xi) for d in range(1, 7))
            stats.append(abs(poly) ** 2 * ordinate(xi) / sigma2)
        f.write(",".join([str(p)] + [fmt(v) for v in row[1:]] + [fmt(sum(stats))] + [fmt(v) for v in stats]) + "\n")
