# The bandwidth cross-validation of the kernel regression (n = 5,000, 20
# grid points, one continuous X, the bias correction from two bandwidths),
# evaluated with whole numpy arrays in row blocks, on the data of
# bench/kernel_regression_bench.cpp. Prints the seconds of the search and
# the chosen constant. Run: /usr/bin/python3 bench/kernel_regression_numpy.py
import time

import numpy as np

n, points = 5000, 20
t = np.arange(n)
x = 10 * np.modf(t * 0.6180339887498949)[0]
y = np.sin(x) + 0.3 * (np.modf(t * 0.7548776662466927)[0] - 0.5)
grid = np.linspace(0.2, 2.0, points)

start = time.perf_counter()
inv = 1 / np.var(x)
best, best_mse = None, None
for c in grid:
    h1 = c * n ** (-1 / 5)
    h2 = c * n ** (-1 / 10)
    lam = (h1 / h2) ** 2
    sse = 0.0
    for lo in range(0, n, 500):
        d = x[lo:lo + 500, None] - x[None, :]
        q = inv * d * d
        k1 = np.exp(-0.5 * q / (h1 * h1))
        k2 = np.exp(-0.5 * q / (h2 * h2))
        rows = np.arange(lo, min(lo + 500, n))
        # Every observation at the same x stays out, the observation itself too.
        k1[d == 0] = 0
        k2[d == 0] = 0
        g1 = (k1 @ y) / k1.sum(axis=1)
        g2 = (k2 @ y) / k2.sum(axis=1)
        sse += np.sum((y[rows] - (g1 - lam * g2) / (1 - lam)) ** 2)
    mse = sse / (n - 1)
    if best_mse is None or mse <= best_mse:
        best, best_mse = c, mse
print(f"seconds {time.perf_counter() - start:.3f} best c {best:.6f} mse {best_mse:.12g}")

# The SMINK density's gamma search on the same x: Q(gamma) = integral of the
# squared density (the diagonal n times) - (2/n) sum of the leave-out
# densities, on 20 points from 0.05 to 1.
start = time.perf_counter()
mean, s2 = x.mean(), x.var(ddof=1)
norm = np.sqrt(2 * np.pi * s2)
best_g, best_q = None, None
for g in np.linspace(0.05, 1, points):
    if abs(g - 1) < 1e-7:
        q = 1 / (np.sqrt(2) * g) / norm - 2 * np.mean(np.exp(-0.5 * (x - mean) ** 2 / s2) / norm)
    else:
        a = np.sqrt(1 - g * g)
        c1 = a / (g * np.sqrt(2))
        integral, dens = 0.0, 0.0
        for lo in range(0, n, 500):
            d = x[lo:lo + 500, None] - x[None, :]
            integral += np.exp(-0.5 * (c1 * d) ** 2 / s2).sum()
            u = (x[lo:lo + 500, None] - a * x[None, :] - (1 - a) * mean) / g
            k = np.exp(-0.5 * u * u / s2)
            k[d == 0] = 0
            dens += k.sum()
        q = integral / (np.sqrt(2) * g) / norm / n**2 - 2 * dens / g / norm / n / n
    if best_q is None or q <= best_q:
        best_g, best_q = g, q
print(f"smink seconds {time.perf_counter() - start:.3f} best gamma {best_g:.6f} q {best_q:.12g}")
