# Reference values of the teaching demonstrations, from numpy and scipy
# written from the formulas, independently of the suite's code:
#   spurious_walks.csv  two Gaussian random walks per case (numpy's
#                       generator, fixed seed), as the regressions read them;
#   spurious_fits.csv   Y on 1 and X and Y on X alone by numpy.linalg.lstsq,
#                       with classical t-values and the R-square;
#   wiener_paths.csv    a fixed path of 8 increments turned into the standard,
#                       bridge, demeaned and detrended paths at t = 0..8;
#   mean_cdf.csv        P(M(n) <= x) and P(sqrt(n) M(n) <= x) for draws of
#                       +1 and -1 with equal probability, from scipy.stats.binom.
# Run: /usr/bin/python3 make_references.py (writes the CSV files beside it).
import numpy as np
from scipy.stats import binom

rng = np.random.default_rng(20260601)


def ols(y, X):
    b, *_ = np.linalg.lstsq(X, y, rcond=None)
    e = y - X @ b
    n, k = X.shape
    s2 = e @ e / (n - k)
    cov = s2 * np.linalg.inv(X.T @ X)
    return b, b / np.sqrt(np.diag(cov)), e @ e


with open("spurious_walks.csv", "w") as w, open("spurious_fits.csv", "w") as f:
    w.write("case,t,y,x\n")
    f.write("case,intercept,slope,t_intercept,t_slope,r_square,slope_alone,t_alone\n")
    for case, n in enumerate((10, 1000)):
        y = np.cumsum(rng.standard_normal(n))
        x = np.cumsum(rng.standard_normal(n))
        for t in range(n):
            w.write(f"{case},{t + 1},{y[t]!r},{x[t]!r}\n")
        b, tv, rss = ols(y, np.column_stack([np.ones(n), x]))
        r2 = 1 - rss / np.sum((y - y.mean()) ** 2)
        b1, tv1, _ = ols(y, x[:, None])
        f.write(f"{case},{b[0]!r},{b[1]!r},{tv[0]!r},{tv[1]!r},{r2!r},{b1[0]!r},{tv1[0]!r}\n")

e = np.array([0.5, -1.25, 2.0, 0.75, -0.5, 1.5, -2.25, 0.25])
n = len(e)
y = np.concatenate([[0.0], np.cumsum(e)])
r = np.sqrt(n)
standard = y / r
bridge = np.concatenate([[0.0], np.cumsum(e - y[n] / n)]) / r
bridge[0] = bridge[n] = 0.0
demeaned = (y - y[1:].mean()) / r
t = np.arange(1, n + 1, dtype=float)
coef, *_ = np.linalg.lstsq(np.column_stack([np.ones(n), t]), y[1:], rcond=None)
detrended = (y - coef[0] - coef[1] * np.arange(n + 1)) / r
with open("wiener_paths.csv", "w") as out:
    out.write("t,increment,standard,bridge,demeaned,detrended\n")
    for i in range(n + 1):
        inc = e[i - 1] if i > 0 else 0.0
        out.write(f"{i},{inc!r},{standard[i]!r},{bridge[i]!r},{demeaned[i]!r},{detrended[i]!r}\n")

# M(n) = 2K/n - 1 with K binomial(n, 1/2): P(M(n) <= x) = P(K <= n (x + 1)/2),
# and P(sqrt(n) M(n) <= z) = P(M(n) <= z/sqrt(n)). The points lie between
# support points, so that no rounding of the support decides the step.
with open("mean_cdf.csv", "w") as out:
    out.write("n,x,cdf_mean,z,cdf_scaled\n")
    for n in (1, 2, 3, 10, 101, 1000):
        for x in (-0.9503, -0.5003, -0.1303, 0.0001, 0.2703, 0.6103, 0.999):
            k = np.floor(n * (x + 1) / 2)
            z = 2.5 * x
            kz = np.floor(n * (z / np.sqrt(n) + 1) / 2)
            out.write(f"{n},{x!r},{binom.cdf(k, n, 0.5)!r},{z!r},{binom.cdf(kz, n, 0.5)!r}\n")
