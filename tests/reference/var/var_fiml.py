"""Reference for the variance of the elements of the factor L of a VAR's
error variance: the inverse of the mean outer product of the analytic
scores of each observation's Gaussian log-likelihood with respect to the
lower triangle of L, at the least-squares estimate of the unrestricted
VAR(2) with an intercept on var_estimation_input.csv.

  l(t) = -1/2 u' (L L')^-1 u - 1/2 ln det L L'
  dl(t)/dL = ((L L')^-1 u u' (L L')^-1 - (L L')^-1) L

Run from this folder with /usr/bin/python3 (numpy 1.24.2).
"""
import numpy as np

z = np.loadtxt("var_estimation_input.csv", delimiter=",", skiprows=1)
p = 2
n = z.shape[0] - p
X = np.column_stack([z[p - lag:z.shape[0] - lag] for lag in range(1, p + 1)] + [np.ones(n)])
Y = z[p:]
B = np.linalg.solve(X.T @ X, X.T @ Y)
U = Y - X @ B
S = U.T @ U / n
L = np.linalg.cholesky(S)
m = L.shape[0]
Sinv = np.linalg.inv(S)
rows = [(i, j) for i in range(m) for j in range(i + 1)]
omega = np.zeros((len(rows), len(rows)))
for u in U:
    D = (Sinv @ np.outer(u, u) @ Sinv - Sinv) @ L
    g = np.array([D[i, j] for i, j in rows])
    omega += np.outer(g, g) / n
W = np.linalg.inv(omega)
logl = n * (-np.log(np.prod(np.diag(L))) - m / 2 - m / 2 * np.log(2 * np.pi))
with open("var_fiml.csv", "w") as f:
    f.write("what,row,col,value\n")
    for k, (i, j) in enumerate(rows):
        f.write("theta,%d,0,%.17g\n" % (k + 1, L[i, j]))
    for r in range(len(rows)):
        for c in range(len(rows)):
            f.write("W,%d,%d,%.17g\n" % (r + 1, c + 1, W[r, c]))
    f.write("lnl,0,0,%.17g\n" % logl)
