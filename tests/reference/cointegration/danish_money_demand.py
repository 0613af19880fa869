"""Reference values of the whole-program runs of NPLINK and NPLINKB on the
Danish money-demand data (../johansen/johansen_input.csv: real money, real
income and the bond rate, quarterly 1974.1-1987.3), written from the
formulas in plain numpy/scipy:

- the nonparametric test with c = 1 and without standardization: the
  cosine-weighted sums a(j, i) = sqrt(8) pi j N^(-3/2) sum cos(2 pi j
  (t - 1/2)/N) z(t+1, i) and b(j, i) = sqrt(2/N) sum cos(...) dz(t+1, i),
  A(m) and B(m) their sums of outer products, the statistic of each series
  alone (m = 1) and the lambda-min statistics (the (r0+1)-th smallest
  generalized eigenvalue of A(m) w.r.t. B(m) + A(m)^-1/N^2, scipy's eigh)
  and ghat(r) = N^(2r) (product of the r smallest) / (product of the rest)
  at m = 3;
- the cointegrating vectors for r = 2 (generalized eigenvectors of A(6)
  w.r.t. (A + A^-1/N^2)^-1, scaled so the component of largest size is 1), the smallest
  eigenvalue's first;
- the test of x = Hy with H = (1, -1, 0)': N^2 H'AH / H'B*H;
- Breitung's statistics for both cases (n^2 times the sum of the k - r
  smallest eigenvalues of L w.r.t. P, demeaned or detrended), and their
  p-values and actual sizes from 40000 simulated Gaussian walks a cell.

Run from this folder: /usr/bin/python3 danish_money_demand.py (numpy 1.24,
scipy 1.10). Writes danish_money_demand.csv (name,value).
"""

import numpy as np
import scipy.linalg

Y = np.loadtxt("../johansen/johansen_input.csv", delimiter=",", skiprows=1)
T, n = Y.shape
N = T - 1
rows = []

t = np.arange(1, N + 1)
dz = np.diff(Y, axis=0)
a = np.zeros((20, n))
b = np.zeros((20, n))
for j in range(1, 21):
    w = np.cos(2 * np.pi * j * (t - 0.5) / N)
    a[j - 1] = np.sqrt(8) * np.pi * j * N ** -1.5 * (w @ Y[1:])
    b[j - 1] = np.sqrt(2.0 / N) * (w @ dz)


def outer(X, m):
    return X[:m].T @ X[:m]


def lambdas(m, c=1.0):
    A = outer(a, m)
    Bs = outer(b, m) + c * np.linalg.inv(A) / N**2
    return np.sort(scipy.linalg.eigh(A, Bs, eigvals_only=True))[::-1]


for i in range(n):
    A = a[0, i] ** 2
    B = b[0, i] ** 2
    rows.append(("series_%d" % (i + 1), A / (B + 1.0 / (N**2 * A))))

# m of the tests of H0: r = r0 among three series at 20, 10 and 5 %.
m_of = {(0, 1): 3, (0, 2): 4, (0, 3): 4}
for r0 in range(n):
    for level in (1, 2, 3):
        m = m_of.get((r0, level), n)
        rows.append(("rank_%d_%d" % (r0, level), lambdas(m)[n - 1 - r0]))

# The estimate of r: at 5 % r = 2 is the first accepted, so m* = n = 3.
lam = lambdas(n)
for r in range(n + 1):
    rows.append(("ghat_%d" % r, np.prod(lam[n - r:]) * float(N) ** (2 * r) / np.prod(lam[: n - r])))

A = outer(a, 2 * n)
S = A + np.linalg.inv(A) / N**2
Bstar = np.linalg.inv(S)
mu, E = scipy.linalg.eigh(A, Bstar)
order = np.argsort(mu)[::-1]
mu, E = mu[order], E[:, order]
for j in (1, 2):
    v = E[:, n - j]
    v = v / v[np.argmax(np.abs(v))]
    for i in range(n):
        rows.append(("vector_%d_%d" % (j, i + 1), v[i]))
H = np.array([1.0, -1.0, 0.0])
rows.append(("restriction", N**2 * (H @ A @ H) / (H @ Bstar @ H)))


def breitung(y, drift):
    z = y - y.mean(axis=0)
    if drift:
        tt = np.arange(1, len(y) + 1) - (len(y) + 1) / 2.0
        z = z - np.outer(tt, (tt @ z) / (tt @ tt))
    Z = np.cumsum(z, axis=0)
    L = z.T @ z / len(y)
    P = Z.T @ Z / len(y)
    return np.sort(scipy.linalg.eigh(L, P, eigvals_only=True))


crit10 = {False: [67.89, 261.0, 627.8], True: [222.4, 596.2, 1158]}
crit5 = {False: [95.6, 329.9, 741.1], True: [281.1, 713.3, 1330]}
rng = np.random.default_rng(20261220)
reps = 40000
for drift in (False, True):
    name = "drift" if drift else "nodrift"
    c = breitung(Y, drift)
    for i in range(n):
        rows.append(("breitung_%s_eigen_%d" % (name, i + 1), c[i]))
    for r in range(n):
        q = n - r
        stat = T**2 * c[:q].sum()
        rows.append(("breitung_%s_stat_%d" % (name, r), stat))
        sims = np.empty(reps)
        for rep in range(reps):
            walk = np.cumsum(rng.standard_normal((T, q)), axis=0)
            sims[rep] = T**2 * breitung(walk, drift).sum()
        rows.append(("breitung_%s_p_%d" % (name, r), np.mean(sims > stat)))
        rows.append(("breitung_%s_size10_%d" % (name, r), np.mean(sims > crit10[drift][q - 1])))
        rows.append(("breitung_%s_size5_%d" % (name, r), np.mean(sims > crit5[drift][q - 1])))

with open("danish_money_demand.csv", "w") as f:
    f.write("name,value\n")
    for key, value in rows:
        f.write("%s,%.17g\n" % (key, value))
