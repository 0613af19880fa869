# Reference values for the SMINK density and regression and the kernel
# regression, written from their formulas in plain numpy (whole arrays, no
# loops over observations), on gretl's sample data set data4-1 (14 houses:
# price, sqft, bedrms, baths), stored in ../editing/observation_sort_input.csv,
# and for the kernel regression's cross-validation also on R's cars data
# (cars.csv: speed, dist).
# Run from this folder: /usr/bin/python3 nonparametric_numpy.py
# The estimates at a point take every observation; the cross-validation
# criteria leave out the observations equal to the point.
# Writes smink_density.csv, smink_regression.csv, kernel_regression.csv,
# flexmean_run.csv (the SMINK regression program's searches, least-squares
# line, plot curve and surface) and leave_out_rules.csv (each
# cross-validation on an X with repeated values, by its own rule and by the
# other one): case,value rows, each value with 17 significant digits.
import numpy as np

data = np.genfromtxt("../editing/observation_sort_input.csv", delimiter=",", names=True)
price, sqft, bedrms = data["price"], data["sqft"], data["bedrms"]


def base(u, cov):
    # Normal density with mean 0 and covariance cov at the rows of u.
    u = np.atleast_2d(u)
    inv = np.linalg.inv(cov)
    q = np.einsum("...i,ij,...j->...", u, inv, u)
    return np.exp(-0.5 * q) / np.sqrt((2 * np.pi) ** cov.shape[0] * np.linalg.det(cov))


def stats(x):
    return x.mean(axis=0), np.atleast_2d(np.cov(x, rowvar=False, ddof=1))


def smink_density(x, point, g, leave_out=False):
    # Every observation counted (the estimate drawn), or those equal to the
    # point left out (the cross-validation criteria's rule).
    mean, cov = stats(x)
    p = x.shape[1]
    if abs(g - 1) < 1e-7:
        return base(point - mean, cov)[0]
    a = np.sqrt(1 - g * g)
    keep = ~np.all(x == point, axis=1) if leave_out else np.ones(len(x), bool)
    u = (point - a * x[keep] - (1 - a) * mean) / g
    return base(u, cov).sum() / g**p / len(x)


def smink_integral(x, g):
    # (1/n^2) sum over all i, j (the diagonal n times) of c2 phi(c1 (x_i - x_j)).
    mean, cov = stats(x)
    p = x.shape[1]
    c1 = np.sqrt(1 - g * g) / (g * np.sqrt(2))
    c2 = 1 / (np.sqrt(2) * g) if p == 1 else 1 / (2 * g * g)
    d = x[:, None, :] - x[None, :, :]
    return c2 * base(c1 * d.reshape(-1, p), cov).sum() / len(x) ** 2


def smink_criterion(x, g):
    f = np.array([smink_density(x, x[t], g, True) for t in range(len(x))])
    return smink_integral(x, g) - 2 * f.mean()


def ols(y, x):
    z = np.column_stack([x, np.ones(len(y))])
    beta = np.linalg.solve(z.T @ z, z.T @ y)
    return beta, y - z @ beta


def smink_regression(y, x, point, g, delta, leave_out=False):
    mean, cov = stats(x)
    p = x.shape[1]
    beta, e = ols(y, x)
    line = beta[-1] + point @ beta[:-1]
    fg = smink_density(x, point, g, leave_out)
    fd = smink_density(x, point, delta, leave_out)
    if g == 1:
        return line * fg / fd
    a = np.sqrt(1 - g * g)
    keep = ~np.all(x == point, axis=1) if leave_out else np.ones(len(x), bool)
    u = (point - a * x[keep] - (1 - a) * mean) / g
    s = (e[keep] * base(u, cov)).sum() / g**p / len(x)
    return (line * fg + a * s) / fd


def smink_regression_criterion(y, x, g, delta):
    w = np.array([smink_density(x, x[t], delta, True) ** 2 for t in range(len(x))])
    m = np.array([smink_regression(y, x, x[t], g, delta, True) for t in range(len(x))])
    return np.mean((y - m) ** 2 * w)


def kernel_regression(y, x, discrete, point, c, left_out=None):
    n, k = x.shape
    v = np.atleast_2d(np.cov(x, rowvar=False, ddof=0))
    inv = np.linalg.inv(v)
    d = k - sum(discrete)
    keep = np.ones(n, bool)
    if left_out is not None:
        keep[left_out] = False
    diff = point - x[keep]

    def g(h):
        q = np.einsum("ti,ij,tj->t", diff / h, inv, diff / h)
        kern = np.exp(-q / 2)
        return (kern * y[keep]).sum() / kern.sum()

    h1 = c * n ** (-1 / (4 + d))
    if d == 0:
        return g(h1)
    h2 = c * n ** (-1 / (2 * (4 + d)))
    lam = (h1 / h2) ** 2
    return (g(h1) - lam * g(h2)) / (1 - lam)


def kernel_cv(y, x, discrete, c):
    # Observation i alone is left out of its estimate.
    n = len(y)
    e = [y[i] - kernel_regression(y, x, discrete, x[i], c, i) for i in range(n)]
    return np.sum(np.square(e)) / (n - 1)


x1 = sqft[:, None]
x2 = np.column_stack([sqft, bedrms])
rows = []
for g in (0.3, 0.6, 0.9, 1.0):
    for name, x, pt in (("sqft", x1, np.array([1800.0])), ("sqft_bedrms", x2, np.array([1800.0, 4.0])),
                        ("sqft_bedrms_off", x2, np.array([2000.0, 3.5]))):
        rows.append((f"density_{name}_{g}", smink_density(x, pt, g)))
        rows.append((f"density_{name}_leftout_{g}", smink_density(x, pt, g, True)))
    rows.append((f"integral_sqft_{g}", smink_integral(x1, g)))
    rows.append((f"integral_sqft_bedrms_{g}", smink_integral(x2, g)))
    rows.append((f"criterion_sqft_{g}", smink_criterion(x1, g)))
    rows.append((f"criterion_sqft_bedrms_{g}", smink_criterion(x2, g)))
# The density programs' SMINK curve of sqft on 101 points and surface of
# sqft and bedrms on 9 x 7 points, each from the smallest to the largest
# value, every observation counted.
for l in range(101):
    pt = np.array([sqft.min() + l * (sqft.max() - sqft.min()) / 100])
    rows.append((f"curve_sqft_0.5_{l}", smink_density(x1, pt, 0.5)))
for i in range(9):
    for j in range(7):
        pt = np.array([sqft.min() + i * (sqft.max() - sqft.min()) / 8,
                       bedrms.min() + j * (bedrms.max() - bedrms.min()) / 6])
        rows.append((f"surface_sqft_bedrms_0.6_{i}_{j}", smink_density(x2, pt, 0.6)))
with open("smink_density.csv", "w") as f:
    f.write("case,value\n")
    for c, v in rows:
        f.write(f"{c},{v:.17g}\n")

rows = []
for delta in (0.6, 1.0):
    for g in (0.4, 0.8, 1.0):
        rows.append((f"at_sqft_{delta}_{g}", smink_regression(price, x1, np.array([2000.0]), g, delta)))
        rows.append((f"at_sqft_bedrms_{delta}_{g}", smink_regression(price, x2, np.array([2000.0, 3.0]), g, delta)))
        rows.append((f"criterion_sqft_{delta}_{g}", smink_regression_criterion(price, x1, g, delta)))
        rows.append((f"criterion_sqft_bedrms_{delta}_{g}", smink_regression_criterion(price, x2, g, delta)))
with open("smink_regression.csv", "w") as f:
    f.write("case,value\n")
    for c, v in rows:
        f.write(f"{c},{v:.17g}\n")

rows = []
for c in (0.5, 1.0, 2.0):
    rows.append((f"at_sqft_{c}", kernel_regression(price, x1, [False], np.array([2000.0]), c)))
    rows.append((f"at_sqft_bedrms_{c}", kernel_regression(price, x2, [False, True], np.array([2000.0, 3.0]), c)))
    rows.append((f"at_bedrms_{c}", kernel_regression(price, bedrms[:, None], [True], np.array([4.0]), c)))
    rows.append((f"leftout3_sqft_{c}", kernel_regression(price, x1, [False], x1[3], c, 3)))
    rows.append((f"cv_sqft_{c}", kernel_cv(price, x1, [False], c)))
    rows.append((f"cv_sqft_bedrms_{c}", kernel_cv(price, x2, [False, True], c)))
    rows.append((f"cv_bedrms_{c}", kernel_cv(price, bedrms[:, None], [True], c)))
# The fit of the bandwidth options: c by cross-validation over a grid (ties
# to the later c), then least squares of Y on X and a constant.
for name, x, disc in (("sqft", x1, [False]), ("sqft_bedrms", x2, [False, True])):
    grid = np.linspace(0.5, 2.0, 4)
    mse = [kernel_cv(price, x, disc, c) for c in grid]
    best = max(j for j in range(len(grid)) if mse[j] == min(mse))
    beta, e = ols(price, x)
    rows.append((f"fit_{name}_c", grid[best]))
    rows.append((f"fit_{name}_mse", mse[best]))
    rows.append((f"fit_{name}_ssr", np.sum(e * e)))
    rows.append((f"fit_{name}_constant", beta[-1]))
    rows.append((f"fit_{name}_slope", beta[0]))
# R's cars data (stopping distance on speed, 50 cars, speeds recorded in
# whole miles per hour so that most speeds occur several times): the
# criterion over c = .1, .2, ..., 2 and the chosen c.
cars = np.genfromtxt("cars.csv", delimiter=",", names=True)
xc = cars["speed"][:, None]
grid = np.linspace(0.1, 2.0, 20)
mse = [kernel_cv(cars["dist"], xc, [False], c) for c in grid]
best = max(j for j in range(len(grid)) if mse[j] == min(mse))
for c, v in zip(grid, mse):
    rows.append((f"cv_cars_{c:.1f}", v))
rows.append(("fit_cars_c", grid[best]))
rows.append(("fit_cars_mse", mse[best]))
# The regression function at the chosen c on the plot grids of the program:
# 200 points of sqft over its range; 29 points of sqft by the 2 values of
# the discrete bedrms, sqft outer.
c_one = 0.5  # the c chosen above for sqft (fit_sqft_c)
for l, v in enumerate(np.linspace(1065, 3000, 200)):
    rows.append((f"curve_sqft_{l}", kernel_regression(price, x1, [False], np.array([v]), c_one)))
for i, u in enumerate(np.linspace(1065, 3000, 29)):
    for j, w in enumerate((3.0, 4.0)):
        rows.append((f"surface_{i}_{j}", kernel_regression(price, x2, [False, True], np.array([u, w]), 1.5)))
with open("kernel_regression.csv", "w") as f:
    f.write("case,value\n")
    for c, v in rows:
        f.write(f"{c},{v:.17g}\n")

# The SMINK regression program's run: both window widths by the grid
# searches from the proposal (sqrt n)^(-alpha/p), alpha = .5, kept to six
# decimals, over 5 points (ties to the later point); the regression function
# at fixed widths on the plot grid from the smallest to the largest value of
# each X, 200 points for one X and 29 x 29 for two (X(1) outer).
def grid_search(g0, points, criterion):
    step = (1 - g0) / (points - 1)
    best, best_q = None, None
    for i in range(points):
        g = i * step + g0
        q = criterion(g)
        if best is None or q <= best_q:
            best, best_q = g, q
    return best


def proposal(n, p):
    return float(f"{np.sqrt(n) ** (-0.5 / p):.6f}")


def counted_once_criterion(x, g):
    # The criterion with the integral's diagonal counted as one term, as the
    # program once did, to show how far the chosen width moves.
    mean, cov = stats(x)
    n, p = x.shape
    c1 = np.sqrt(1 - g * g) / (g * np.sqrt(2))
    c2 = 1 / (np.sqrt(2) * g) if p == 1 else 1 / (2 * g * g)
    d = (x[:, None, :] - x[None, :, :]).reshape(-1, p)
    integral = (c2 * base(c1 * d, cov).sum() - (n - 1) * c2 * base(np.zeros((1, p)), cov)[0]) / n**2
    f = np.array([smink_density(x, x[t], g, True) for t in range(n)])
    return integral - 2 * f.mean()


rows = []
for name, x in (("sqft", x1), ("sqft_bedrms", x2)):
    g0 = proposal(len(x), x.shape[1])
    delta = grid_search(g0, 5, lambda g: smink_criterion(x, g))
    gamma = grid_search(g0, 5, lambda g: smink_regression_criterion(price, x, g, delta))
    once = grid_search(g0, 5, lambda g: counted_once_criterion(x, g))
    print(f"{name}: gamma0 {g0}, density width {delta} (diagonal counted once: {once}), regression width {gamma}")
    rows.append((f"search_{name}_density", delta))
    rows.append((f"search_{name}_regression", gamma))
beta, _ = ols(price, x1)
rows.append(("ols_sqft_constant", beta[-1]))
rows.append(("ols_sqft_slope", beta[0]))
lo, hi = sqft.min(), sqft.max()
for l in range(200):
    pt = np.array([lo + l * (hi - lo) / 199])
    rows.append((f"curve_sqft_0.5_{l}", smink_regression(price, x1, pt, 0.5, 0.5)))
g2 = proposal(len(x2), 2)
k = 0
for u in range(29):
    for v in range(29):
        pt = np.array([sqft.min() + u * (sqft.max() - sqft.min()) / 28,
                       bedrms.min() + v * (bedrms.max() - bedrms.min()) / 28])
        rows.append((f"surface_sqft_bedrms_{k}", smink_regression(price, x2, pt, g2, g2)))
        k += 1
with open("flexmean_run.csv", "w") as f:
    f.write("case,value\n")
    for c, v in rows:
        f.write(f"{c},{v:.17g}\n")


# Each cross-validation by its own rule and by the other one, on X with
# repeated values: the kernel regression on the cars' speeds (observation i
# alone left out, or every car of the same speed), the SMINK density and
# regression on the houses' bedrooms (3 or 4; every house with as many
# bedrooms left out, or house t alone).
def kernel_cv_same_x_out(y, x, discrete, c):
    n = len(y)
    e = []
    for i in range(n):
        keep = ~np.all(x == x[i], axis=1)
        yk, xk = y[keep], x[keep]
        v = np.atleast_2d(np.cov(x, rowvar=False, ddof=0))
        inv = np.linalg.inv(v)
        d = x.shape[1] - sum(discrete)
        diff = x[i] - xk

        def g(h):
            q = np.einsum("ti,ij,tj->t", diff / h, inv, diff / h)
            kern = np.exp(-q / 2)
            return (kern * yk).sum() / kern.sum()

        h1 = c * n ** (-1 / (4 + d))
        h2 = c * n ** (-1 / (2 * (4 + d)))
        lam = (h1 / h2) ** 2
        e.append(y[i] - (g(h1) - lam * g(h2)) / (1 - lam))
    return np.sum(np.square(e)) / (n - 1)


def smink_density_alone(x, t, g):
    mean, cov = stats(x)
    p = x.shape[1]
    a = np.sqrt(1 - g * g)
    keep = np.arange(len(x)) != t
    u = (x[t] - a * x[keep] - (1 - a) * mean) / g
    return base(u, cov).sum() / g**p / len(x)


def smink_regression_alone(y, x, t, g, delta):
    mean, cov = stats(x)
    p = x.shape[1]
    beta, e = ols(y, x)
    line = beta[-1] + x[t] @ beta[:-1]
    fg, fd = smink_density_alone(x, t, g), smink_density_alone(x, t, delta)
    a = np.sqrt(1 - g * g)
    keep = np.arange(len(x)) != t
    u = (x[t] - a * x[keep] - (1 - a) * mean) / g
    s = (e[keep] * base(u, cov)).sum() / g**p / len(x)
    return (line * fg + a * s) / fd


rows = []
for rule, cv in (("alone", kernel_cv), ("same_x_out", kernel_cv_same_x_out)):
    grid = np.linspace(0.1, 2.0, 20)
    mse = [cv(cars["dist"], xc, [False], c) for c in grid]
    best = max(j for j in range(len(grid)) if mse[j] == min(mse))
    rows.append((f"kernel_cars_{rule}_c", grid[best]))
    rows.append((f"kernel_cars_{rule}_mse", mse[best]))
xb = bedrms[:, None]
n = len(xb)
for g in (0.4, 0.8):
    rows.append((f"smink_density_bedrms_same_x_out_{g}", smink_criterion(xb, g)))
    f = np.array([smink_density_alone(xb, t, g) for t in range(n)])
    rows.append((f"smink_density_bedrms_alone_{g}", smink_integral(xb, g) - 2 * f.mean()))
    rows.append((f"smink_regression_bedrms_same_x_out_{g}", smink_regression_criterion(price, xb, g, 0.6)))
    w = np.array([smink_density_alone(xb, t, 0.6) ** 2 for t in range(n)])
    m = np.array([smink_regression_alone(price, xb, t, g, 0.6) for t in range(n)])
    rows.append((f"smink_regression_bedrms_alone_{g}", np.mean((price - m) ** 2 * w)))
with open("leave_out_rules.csv", "w") as f:
    f.write("case,value\n")
    for c, v in rows:
        f.write(f"{c},{v:.17g}\n")
