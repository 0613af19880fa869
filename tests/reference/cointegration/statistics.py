#!/usr/bin/python3
"""Reference numbers of the nonparametric cointegration tests on a real
quarterly data set of three series (log real money, log real income and the
bond rate, 55 quarters: ../johansen/johansen_input.csv), written from the
formulas of the tests in numpy/scipy, independently of the program's code
(generalized eigenvalues from scipy.linalg.eigh):

- the cosine-weighted sums of the levels and differences (20 weight
  functions), raw and after dividing each series by the standard error of
  its differences;
- the lambda-min statistics: each series alone (m = 1) and, for every m of
  the tests of r, the generalized eigenvalues of A(m) w.r.t.
  B(m) + c A(m)^-1 / N^2; ghat(r) at the m of the estimate; c = 1 and 2;
- the cointegrating vectors: generalized eigenvectors of A(2n) w.r.t.
  (A + c A^-1 / N^2)^-1, each divided by its component of largest size;
- the lambda-max and trace statistics of x = Hy for two matrices H;
- Breitung's eigenvalues and statistics, without and with drift, and the
  p-values and actual sizes of the 10 and 5 % values simulated from
  Gaussian random walks (REPLICATIONS each, seed SEED; sim_* rows).

Run from this folder: /usr/bin/python3 statistics.py (numpy 1.24, scipy
1.10); it writes statistics.csv (name, i, j, value).
"""
import csv

import numpy as np
import scipy.linalg

SEED = 20261221
REPLICATIONS = 20000

Y = np.loadtxt("../johansen/johansen_input.csv", delimiter=",", skiprows=1)
T, n = Y.shape
N = T - 1
rows = []


def put(name, i, j, value):
    rows.append([name, i, j, repr(float(value))])


def weighted_sums(z):
    t = np.arange(1, N + 1)
    a = np.zeros((20, n))
    b = np.zeros((20, n))
    for j in range(1, 21):
        w = np.cos(2 * np.pi * j * (t - 0.5) / N)
        a[j - 1] = np.sqrt(8) * np.pi * j * N**-1.5 * (w @ z[1:])
        b[j - 1] = np.sqrt(2.0 / N) * (w @ np.diff(z, axis=0))
    return a, b


def outer(x, m):
    return x[:m].T @ x[:m]


def standardize_vectors(V):
    V = V.copy()
    for k in range(V.shape[1]):
        V[:, k] /= V[np.argmax(np.abs(V[:, k])), k]
    return V


def choose_m(n, r0, level):
    if r0 > 0:
        return n
    if level == 0:
        return n if n <= 5 else n + 1
    if level == 1:
        return n if n <= 2 else (n + 1 if n <= 9 else n + 2)
    return 1 if n == 1 else (n + 1 if n <= 6 else n + 2)


def lambdas(a, b, m, c):
    A = outer(a, m)
    Bs = outer(b, m) + c * np.linalg.inv(A) / N**2
    return scipy.linalg.eigh(A, Bs, eigvals_only=True)[::-1]  # largest first


def vectors(a, c):
    A = outer(a, 2 * n)
    Bstar = np.linalg.inv(A + c * np.linalg.inv(A) / N**2)
    lam, V = scipy.linalg.eigh(A, Bstar)
    return A, Bstar, lam[::-1], standardize_vectors(V[:, ::-1])


def nonparametric(prefix, a, b, c):
    for i in range(n):
        stat = a[0, i] ** 2 / (b[0, i] ** 2 + c / (N**2 * a[0, i] ** 2))
        put(prefix + "single", i, 0, stat)
    ms = sorted({choose_m(n, r0, lv) for r0 in range(n) for lv in range(3)})
    for m in ms:
        for k, v in enumerate(lambdas(a, b, m, c)):
            put(prefix + "lambda_m%d" % m, k, 0, v)
    # the estimate of r at the m of the 10 % rule, taking r5 from the test
    # program's own decision; the ghat of every m are written for the check
    for m in ms:
        lam = lambdas(a, b, m, c)
        for r in range(n + 1):
            g = np.prod(lam[n - r :]) * float(N) ** (2 * r) / np.prod(lam[: n - r])
            put(prefix + "ghat_m%d" % m, r, 0, g)
    A, Bstar, lam, E = vectors(a, c)
    for k in range(n):
        put(prefix + "vector_lambda", k, 0, lam[k])
        for i in range(n):
            put(prefix + "vector", i, k, E[i, k])
    return A, Bstar, E


def restriction(prefix, A, Bstar, H):
    P = H.T @ A @ H
    Q = H.T @ Bstar @ H
    mu = scipy.linalg.eigh(P, Q, eigvals_only=True)
    put(prefix + "lambda_max", 0, 0, N**2 * mu.max())
    put(prefix + "trace", 0, 0, N**2 * mu.sum())


def breitung_eigen(y, drift):
    nn = y.shape[0]
    t = np.arange(1, nn + 1, dtype=float)
    X = np.column_stack([np.ones(nn), t]) if drift else np.ones((nn, 1))
    z = y - X @ np.linalg.lstsq(X, y, rcond=None)[0]
    Z = np.cumsum(z, axis=0)
    L = z.T @ z / nn
    P = Z.T @ Z / nn
    return np.sort(scipy.linalg.eigh(L, P, eigvals_only=True))


def breitung_simulation(rng, nn, q, drift, R, batch=5000):
    out = []
    for start in range(0, R, batch):
        size = min(batch, R - start)
        z = np.cumsum(rng.standard_normal((size, nn, q)), axis=1)
        t = np.arange(1, nn + 1, dtype=float)
        X = np.column_stack([np.ones(nn), t]) if drift else np.ones((nn, 1))
        M = np.eye(nn) - X @ np.linalg.pinv(X)
        z = np.einsum("st,btq->bsq", M, z)
        Z = np.cumsum(z, axis=1)
        L = np.einsum("btp,btq->bpq", z, z) / nn
        P = np.einsum("btp,btq->bpq", Z, Z) / nn
        # the sum of all q eigenvalues of L w.r.t. P is the trace of P^-1 L
        out.append(nn**2 * np.trace(np.linalg.solve(P, L), axis1=1, axis2=2))
    return np.concatenate(out)


def main():
    a, b = weighted_sums(Y)
    d = np.diff(Y, axis=0)
    s = np.sqrt(((d - d.mean(axis=0)) ** 2).sum(axis=0) / (T - 2))
    sa, sb = weighted_sums(Y / s)
    for j in range(20):
        for i in range(n):
            put("level_sum", j, i, a[j, i])
            put("difference_sum", j, i, b[j, i])
            put("std_level_sum", j, i, sa[j, i])
    for i in range(n):
        put("std_scale", i, 0, s[i])
    A, Bstar, E = nonparametric("c1_", a, b, 1.0)
    nonparametric("c2_", a, b, 2.0)
    nonparametric("std_", sa, sb, 1.0)
    # H: the vector of the smallest eigenvalue alone (r = 2, s = 1), and a
    # matrix of two columns of the user's own (r = 2, s = 2)
    restriction("h1_", A, Bstar, E[:, [n - 1]])
    restriction("h2_", A, Bstar, np.array([[1.0, 0.0], [-1.0, 0.0], [0.0, 1.0]]))
    rng = np.random.default_rng(SEED)
    for drift in (False, True):
        tag = "drift" if drift else "nodrift"
        c = breitung_eigen(Y, drift)
        crit10 = {False: [67.89, 261.0, 627.8], True: [222.4, 596.2, 1158]}[drift]
        crit5 = {False: [95.6, 329.9, 741.1], True: [281.1, 713.3, 1330]}[drift]
        for k in range(n):
            put("breitung_eigen_" + tag, k, 0, c[k])
        for r in range(n):
            q = n - r
            stat = T**2 * c[:q].sum()
            put("breitung_stat_" + tag, r, 0, stat)
            sim = breitung_simulation(rng, T, q, drift, REPLICATIONS)
            put("sim_p_" + tag, r, 0, np.mean(sim > stat))
            put("sim_size10_" + tag, r, 0, np.mean(sim > crit10[q - 1]))
            put("sim_size5_" + tag, r, 0, np.mean(sim > crit5[q - 1]))
    put("sim_replications", 0, 0, REPLICATIONS)
    with open("statistics.csv", "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["name", "i", "j", "value"])
        w.writerows(rows)


if __name__ == "__main__":
    main()
