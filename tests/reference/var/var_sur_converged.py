"""Iterated SUR of the restricted VAR of var_estimation.inp taken to full
convergence (gretl stops its iteration once the change falls below its own
tolerance, near 1e-9 relative, which leaves the last digits open): i left
out of the equation of g, c left out of the equation of i; VAR(2) with an
intercept and the trend t (the observation's number, 1 at the first
observation of var_estimation_input.csv).

Run from this folder with /usr/bin/python3 (numpy 1.24.2).
"""
import numpy as np

z = np.loadtxt("var_estimation_input.csv", delimiter=",", skiprows=1)
n = z.shape[0] - 2
l1, l2, Y = z[1:-1], z[:-2], z[2:]
d = np.column_stack([np.ones(n), np.arange(3, n + 3, dtype=float)])
Xs = [np.column_stack([l1[:, [0, 1]], l2[:, [0, 1]], d]),
      np.column_stack([l1, l2, d]),
      np.column_stack([l1[:, [0, 2]], l2[:, [0, 2]], d])]
off = np.concatenate([[0], np.cumsum([X.shape[1] for X in Xs])])
b = np.concatenate([np.linalg.lstsq(X, Y[:, i], rcond=None)[0] for i, X in enumerate(Xs)])


def residuals(b):
    return np.column_stack([Y[:, i] - Xs[i] @ b[off[i]:off[i + 1]] for i in range(3)])


for step in range(1000):
    U = residuals(b)
    W = np.linalg.inv(U.T @ U / n)
    G = np.zeros((off[-1], off[-1]))
    c = np.zeros(off[-1])
    for i in range(3):
        for j in range(3):
            G[off[i]:off[i + 1], off[j]:off[j + 1]] = W[i, j] * Xs[i].T @ Xs[j]
            c[off[i]:off[i + 1]] += W[i, j] * Xs[i].T @ Y[:, j]
    new = np.linalg.solve(G, c)
    done = np.max(np.abs(new - b)) <= 1e-16 * np.max(np.abs(b))
    b = new
    if done:
        break
U = residuals(b)
S = U.T @ U / n
with open("var_sur_converged.csv", "w") as f:
    f.write("what,row,col,value\n")
    for r in range(off[-1]):
        f.write("coef,%d,1,%.17g\n" % (r + 1, b[r]))
    for r in range(3):
        for k in range(3):
            f.write("sigma,%d,%d,%.17g\n" % (r + 1, k + 1, S[r, k]))
    f.write("lnl,0,0,%.17g\n" % (-n / 2 * (3 * np.log(2 * np.pi) + np.linalg.slogdet(S)[1] + 3)))
    f.write("n,0,0,%d\n" % n)
