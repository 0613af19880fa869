# Reference values for the density programs' kernel densities on gretl's
# sample data set data4-1 (14 houses), stored in
# ../editing/observation_sort_input.csv: scipy.stats.gaussian_kde with the
# programs' bandwidths (c s n^(-1/5) for one variable, c^2 n^(-1/3) S for
# two, s and S with divisor n - 1), each value also summed directly in numpy
# and required to agree to 13 digits. The normal comparison density comes
# from scipy.stats.norm.
# Run from this folder: /usr/bin/python3 kernel_density_scipy.py
# Writes kernel_density.csv: case,value rows with 17 significant digits.
import numpy as np
from scipy import stats

data = np.genfromtxt("../editing/observation_sort_input.csv", delimiter=",", names=True)
sqft, price = data["sqft"], data["price"]
n = len(sqft)
rows = []


def check(a, b):
    assert np.allclose(a, b, rtol=1e-13, atol=0), (a, b)


def curve(x, lower, upper, m, c, tag):
    u = lower + np.arange(m + 1) * (upper - lower) / m
    kde = stats.gaussian_kde(x, bw_method=c * len(x) ** -0.2)
    f = kde(u)
    h = c * x.std(ddof=1) * len(x) ** -0.2
    direct = (np.exp(-0.5 * ((u[:, None] - x[None, :]) / h) ** 2) / (np.sqrt(2 * np.pi) * h)).mean(axis=1)
    check(f, direct)
    for i in range(m + 1):
        rows.append((f"{tag}_{i}", f[i]))


def normal(x, lower, upper, m, tag):
    u = lower + np.arange(m + 1) * (upper - lower) / m
    g = stats.norm.pdf(u, loc=x.mean(), scale=x.std(ddof=1))
    for i in range(m + 1):
        rows.append((f"{tag}_{i}", g[i]))


def surface(x, lower, upper, m1, m2, c, tag):
    u1 = lower[0] + np.arange(m1) * (upper[0] - lower[0]) / (m1 - 1)
    u2 = lower[1] + np.arange(m2) * (upper[1] - lower[1]) / (m2 - 1)
    g1, g2 = np.meshgrid(u1, u2, indexing="ij")
    points = np.vstack([g1.ravel(), g2.ravel()])
    kde = stats.gaussian_kde(x, bw_method=c * x.shape[1] ** (-1 / 6))
    f = kde(points)
    cov = np.cov(x, ddof=1) * c * c * x.shape[1] ** (-1 / 3)
    inv = np.linalg.inv(cov)
    d = points.T[:, None, :] - x.T[None, :, :]
    q = np.einsum("pti,ij,ptj->pt", d, inv, d)
    direct = (np.exp(-0.5 * q) / (2 * np.pi * np.sqrt(np.linalg.det(cov)))).mean(axis=1)
    check(f, direct)
    for k in range(len(f)):
        rows.append((f"{tag}_{k}", f[k]))


curve(sqft, sqft.min(), sqft.max(), 100, 1.0, "kernel_sqft_c1")
curve(sqft, 500.0, 3500.0, 100, 0.5, "kernel_sqft_c0.5")
normal(sqft, sqft.min(), sqft.max(), 100, "normal_sqft")
xy = np.vstack([sqft, price])
surface(xy, [sqft.min(), price.min()], [sqft.max(), price.max()], 29, 29, 1.0, "surface_sqft_price_c1")
surface(xy, [1000.0, 150.0], [3000.0, 550.0], 20, 23, 1.5, "surface_sqft_price_c1.5")

with open("kernel_density.csv", "w") as out:
    out.write("case,value\n")
    for name, v in rows:
        out.write(f"{name},{v:.17g}\n")
