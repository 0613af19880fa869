"""Reference values of the nonlinear co-trending analysis, written from its
formulas in plain numpy/scipy (not from the suite's code), on the Danish
money-demand data of ../johansen/johansen_input.csv (LRM, LRY, IBO; 55
quarters):

- x(t): z(t) minus its mean, and for the detrended case also minus the
  least-squares line in t;
- F(t/n) = cumsum(x)/n, M1 = (1/n) sum_{t=1..n} F F';
- dF(t/n) = mean of x(t-m+1..t), M2 = (1/n) sum_{t=m..n} dF dF', m = [n^alpha];
- the eigenvalues of M1 and M2 (numpy.linalg.eigh) and the generalized
  eigenvalues of M1 w.r.t. M2 (scipy.linalg.eigh(M1, M2)), ascending, each
  eigenvector divided by its element of largest size;
- T(r) = float32(lambda_r) n^(1-alpha);
- the restriction test n^(1-alpha) max eig(H'M1H, H'M2H) for two H;
- the relations C = A^-1 B of the trends for a chosen basis;
- a few points of the scaled F, of the moving means and of the common-trend
  part P G with P = Q2 Q2' of M2's eigenvectors for r = 1.

Run from this folder: /usr/bin/python3 cotrending_numpy.py (numpy 1.24,
scipy 1.10). Writes cotrending_numpy.csv: name,value.
"""

import numpy as np
import scipy.linalg

Z = np.loadtxt("../johansen/johansen_input.csv", delimiter=",", skiprows=1)
n, k = Z.shape
out = []


def put(name, value):
    out.append(f"{name},{float(value)!r}")


def standardized(V):
    W = V.copy()
    for j in range(V.shape[1]):
        i = int(np.argmax(np.abs(V[:, j])))  # first of the largest
        W[:, j] = V[:, j] / V[i, j]
    return W


for case, alpha, detrend in (("demeaned", 0.5, False), ("detrended", 0.55, True)):
    m = int(np.floor(n ** alpha))
    x = Z - Z.mean(axis=0)
    if detrend:
        t = np.arange(1, n + 1, dtype=float)
        X = np.column_stack([np.ones(n), t])
        coef, *_ = np.linalg.lstsq(X, Z, rcond=None)
        x = Z - X @ coef
    F = np.cumsum(x, axis=0) / n
    M1 = F.T @ F / n
    D = np.array([x[t - m + 1 : t + 1].mean(axis=0) for t in range(m - 1, n)])
    M2 = D.T @ D / n
    put(f"{case}.m", m)
    for name, M in (("M1", M1), ("M2", M2)):
        for i in range(k):
            for j in range(k):
                put(f"{case}.{name}.{i}.{j}", M[i, j])
        d, V = np.linalg.eigh(M)
        S = standardized(V)
        for i in range(k):
            put(f"{case}.eig{name}.{i}", d[i])
            for j in range(k):
                put(f"{case}.std{name}.{i}.{j}", S[i, j])
    lam, G = scipy.linalg.eigh(M1, M2)
    G = standardized(G)
    for i in range(k):
        put(f"{case}.lambda.{i}", lam[i])
        put(f"{case}.T.{i}", float(np.float32(lam[i])) * n ** (1 - alpha))
        for j in range(k):
            put(f"{case}.gen.{i}.{j}", G[i, j])

    # Restrictions: one fixed vector, and the plane of the first two series.
    for hname, H in (("h1", np.array([[1.0], [-1.0], [0.5]])), ("h2", np.array([[1.0, 0.0], [0.0, 1.0], [0.0, 0.0]]))):
        mu = scipy.linalg.eigh(H.T @ M1 @ H, H.T @ M2 @ H, eigvals_only=True)
        put(f"{case}.restrict.{hname}", n ** (1 - alpha) * mu.max())

    # Relations from the standardized eigenvectors of M1: r = 1 with series
    # 1 expressed by 2 and 3; r = 2 with 1 and 2 expressed by 3.
    V1 = standardized(np.linalg.eigh(M1)[1])
    for r, expressed, basis in ((1, [0], [1, 2]), (2, [0, 1], [2])):
        A = V1[np.ix_(expressed, range(r))].T
        B = -V1[np.ix_(basis, range(r))].T
        C = np.linalg.solve(A, B)
        for i in range(C.shape[0]):
            for j in range(C.shape[1]):
                put(f"{case}.relation{r}.{i}.{j}", C[i, j])

    # Plot curves: F(j/n), j = 0..n scaled to largest size 1; the moving
    # means; and for r = 1 series 1's common-trend part.
    Fp = np.vstack([np.zeros(k), F]).astype(np.float32).astype(float)
    Fp = Fp / np.abs(Fp).max(axis=0)
    Q2 = np.linalg.eigh(M2)[1][:, 1:]
    H = D @ (Q2 @ Q2.T).T
    for t in (0, 1, 20, n):
        for i in range(k):
            put(f"{case}.F.{t}.{i}", Fp[t, i])
    for t in (0, 10, D.shape[0] - 1):
        for i in range(k):
            put(f"{case}.dF.{t}.{i}", D[t, i])
        put(f"{case}.common.{t}", H[t, 0])

with open("cotrending_numpy.csv", "w") as f:
    f.write("name,value\n")
    f.write("\n".join(out) + "\n")
