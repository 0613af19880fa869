"""Reference values that gretl does not give in the same form, written from
the formulas of the reduced-rank regression in plain numpy/scipy, on the
data of johansen_input.csv (written by johansen_gretl.inp), VAR order 2:

- rs: restricted constant with seasonal dummies centred on their mean over
  the observations used (gretl centres by 1/s): eigenvalues, the
  standardized vectors, alpha and Omega for r = 1, and the LR test of the
  restricted constant against the free one (us) with df = k - r;
- restrictions on the cointegrating vectors of the model with a free
  constant: b = H phi with r = s = 2 (from determinants, no eigenproblem),
  and the known-vector form b = (h, psi) with r = 2, s = 1, maximised over
  psi numerically (several starts) and checked against the closed form;
- the time-varying cointegration test, r = 1, orders 1 to 3, and with r = 2
  the time paths of the two vectors of order 3 (each eigenvector divided by
  its element of largest size, its path sum_l P_l(tau) b_l divided by the
  path's element of largest size).

Run from this folder: /usr/bin/python3 johansen_numpy.py (numpy 1.24,
scipy 1.10). Writes johansen_numpy.csv in the layout of johansen_gretl.csv.
"""

import numpy as np
import scipy.linalg
import scipy.optimize

Y = np.loadtxt("johansen_input.csv", delimiter=",", skiprows=1)
T, k = Y.shape
p = 2
n = T - p
rows = []


def emit(case, r, what, m):
    m = np.atleast_2d(np.asarray(m, dtype=float))
    if m.shape[0] == 1 and m.size > 1 and what in ("lambda",):
        m = m.T
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            rows.append(f"{case},{r},{what},{i},{j},{m[i, j]!r}")


def seasonal_dummies(first_row):
    # Quarterly, row 0 of the sample in quarter 1; quarters 1..3 get dummies.
    d = np.zeros((n, 3))
    for i in range(n):
        q = (first_row + i) % 4
        if q < 3:
            d[i, q] = 1.0
    return d - d.mean(axis=0)


def blocks(restricted, seasonal):
    dy = Y[p:] - Y[p - 1:-1]
    lag = Y[p - 1:-1] - Y[p - 2:-2]
    x1 = Y[:n]
    z = [lag]
    if seasonal:
        z.append(seasonal_dummies(p))
    if restricted:
        x1 = np.hstack([x1, np.ones((n, 1))])
    else:
        z.append(np.ones((n, 1)))
    return dy, x1, np.hstack(z)


def moments(dy, x1, z):
    def resid(a):
        coef, *_ = np.linalg.lstsq(z, a, rcond=None)
        return a - z @ coef
    r0, r1 = resid(dy), resid(x1)
    s00 = r0.T @ r0 / n
    s01 = r0.T @ r1 / n
    s11 = r1.T @ r1 / n
    return s00, s01, s11


def eig(s00, s01, s11):
    m = s01.T @ np.linalg.solve(s00, s01)
    lam, v = scipy.linalg.eigh(m, s11)
    order = np.argsort(lam)[::-1]
    return lam[order], v[:, order], m


def standardize(v):
    b = v.copy()
    for j in range(b.shape[1]):
        piv = int(np.argmax(np.abs(b[:, j])))
        b[:, j] /= b[piv, j]
    return b


def estimate(dy, x1, z, b):
    # Least squares of dY on the short-run block and the error-correction terms.
    x = np.hstack([z[:, :k], x1 @ b, z[:, k:]])
    coef, *_ = np.linalg.lstsq(x, dy, rcond=None)
    u = dy - x @ coef
    return coef[k:k + b.shape[1]].T, u.T @ u / n


# Restricted constant with centred seasonal dummies, and the LR test of the restriction.
dy, x1, z = blocks(True, True)
lam_r, v_r, _ = eig(*moments(dy, x1, z))
emit("rs", 0, "lambda", lam_r.reshape(-1, 1))
b = standardize(v_r[:, :1])
alpha, omega = estimate(dy, x1, z, b)
emit("rs", 1, "beta", b)
emit("rs", 1, "alpha", alpha)
emit("rs", 1, "omega", omega)
dyu, x1u, zu = blocks(False, True)
lam_u, _, _ = eig(*moments(dyu, x1u, zu))
lr = abs(n * (np.sum(np.log(1 - lam_u[1:k])) - np.sum(np.log(1 - lam_r[1:k]))))
emit("rs", 1, "restrictionLR", lr)

# Restrictions on b in the model with a free constant and no dummies.
s00, s01, s11 = moments(*blocks(False, False))
lam, _, M = eig(s00, s01, s11)
A = s11 - M


def log_ratio(B):
    return np.linalg.slogdet(B.T @ A @ B)[1] - np.linalg.slogdet(B.T @ s11 @ B)[1]


free2 = np.sum(np.log(1 - lam[:2]))
H = np.array([[1.0, 0.0], [-1.0, 0.0], [0.0, 1.0]])
emit("hall", 2, "H", H)
emit("hall", 2, "lr", n * (log_ratio(H) - free2))

h = np.array([[1.0], [-1.0], [0.0]])
best = np.inf
rng = np.random.default_rng(7)
for start in range(20):
    res = scipy.optimize.minimize(lambda psi: log_ratio(np.hstack([h, psi.reshape(-1, 1)])),
                                  rng.normal(size=k), method="BFGS", options={"gtol": 1e-12})
    best = min(best, res.fun)
lr_known = n * (best - free2)
# The closed form: the eigenproblem on the complement of h after taking both
# moment matrices conditional on h'y.
D = s11 - s11 @ h @ np.linalg.solve(h.T @ s11 @ h, h.T @ s11)
N = A - A @ h @ np.linalg.solve(h.T @ A @ h, h.T @ A)
perp = scipy.linalg.null_space(h.T)
Dp, Np = perp.T @ D @ perp, perp.T @ N @ perp
mu = np.sort(scipy.linalg.eigh(Np, Dp, eigvals_only=True))
closed = n * (np.log(np.linalg.det(h.T @ A @ h) / np.linalg.det(h.T @ s11 @ h)) + np.log(mu[0]) - free2)
assert abs(closed - lr_known) < 1e-6 * max(1.0, abs(closed)), (closed, lr_known)
emit("hknown", 2, "H", h)
emit("hknown", 2, "lr", closed)

# The time-varying test: levels y(t-1) times the Chebyshev polynomials.
tau = np.arange(1, n + 1)
dy = Y[p:] - Y[p - 1:-1]
pi15 = 3.14159265358979


def cheb(j):
    return np.ones(n) if j == 0 else np.sqrt(2) * np.cos(j * pi15 * (tau - 0.5) / n)


def tv_lambda(order, x):
    y1 = np.hstack([cheb(j)[:, None] * Y[p - 1:-1] for j in range(order + 1)])
    def resid(a):
        coef, *_ = np.linalg.lstsq(x, a, rcond=None)
        return a - x @ coef
    r0, r1 = resid(dy), resid(y1)
    s00, s01, s11 = r0.T @ r0 / n, r0.T @ r1 / n, r1.T @ r1 / n
    return eig(s00, s01, s11)[:2]


for case, extra in (("tv", None), ("tvt", tau[:, None].astype(float)), ("tvs", seasonal_dummies(p))):
    x = np.hstack([Y[p - 1:-1] - Y[p - 2:-2], np.ones((n, 1))] + ([] if extra is None else [extra]))
    lam0 = tv_lambda(0, x)[0]
    for order in (1, 2, 3):
        lam_m, v_m = tv_lambda(order, x)
        emit(case, order, "lr", n * (np.log(1 - lam0[0]) - np.log(1 - lam_m[0])))
    for j in range(2):
        v = standardize(v_m[:, j:j + 1])[:, 0]
        path = sum(cheb(l)[:, None] * v[l * k:(l + 1) * k][None, :] for l in range(4))
        emit(case + "path", 2, f"path{j}", path / np.max(np.abs(path)))

with open("johansen_numpy.csv", "w") as f:
    f.write("case,rank,what,i,j,value\n")
    f.write("\n".join(rows) + "\n")
