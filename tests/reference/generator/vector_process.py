#!/usr/bin/env python3
# Reference values of the artificial VAR(p) and VECM(1) series, written from
# the model formulas with NumPy (Python 3.11.2, NumPy 1.24.2). Run from this
# folder: /usr/bin/python3 vector_process.py
#
# The normal draws are NumPy's, stored with the results, so the test feeds
# the same numbers to the simulation and compares y(1..n) value for value.
# The lag matrices come from multiplying the matrix lag polynomial out as a
# convolution of coefficient arrays, a road other than the recursion the
# C++ code takes; each factor is S diag(R) S^-1 with S inverted by NumPy.
#
# vector_process.csv: name,i,j,value with i and j from 0:
#   S<f>, R<f>   the factors' S and Diag(R), f = 1..p
#   C<l>         the lag matrices of the expanded polynomial, l = 1..p
#   var_a, var_D, var_draw (i = draw number), var_y (i = t - 1, j = series)
#   vecm_a, vecm_b, vecm_D, vecm_draw, vecm_y
import numpy as np

rows = []


def put(name, m):
    m = np.atleast_2d(np.asarray(m, dtype=float))
    if m.shape[0] == 1 and name.endswith(("_a", "_b", "_draw")) or name.startswith("R"):
        m = m.reshape(-1, 1)
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            rows.append(f"{name},{i},{j},{float(m[i, j])!r}")


rng = np.random.default_rng(20261220)
k, p, n = 3, 3, 4
S = [np.array([[1.0, 0.4, 0.0], [0.3, 1.0, -0.2], [0.0, 0.5, 1.0]]),
     np.array([[2.0, -1.0, 0.5], [0.0, 1.0, 0.3], [1.0, 0.0, 1.0]]),
     np.array([[1.0, 0.0, 0.0], [0.7, 1.0, 0.0], [-0.4, 0.2, 1.0]])]
R = [np.array([0.5, -0.3, 0.8]), np.array([0.2, 0.6, -0.7]), np.array([0.9, 0.1, -0.5])]
B = [s @ np.diag(r) @ np.linalg.inv(s) for s, r in zip(S, R)]

# Coefficient arrays of the matrix polynomial: P[l] multiplies L^l.
P = [np.eye(k)]
for b in B:
    Q = [np.zeros((k, k)) for _ in range(len(P) + 1)]
    for l, c in enumerate(P):
        Q[l] += c
        Q[l + 1] -= c @ b
    P = Q
C = [-P[l] for l in range(1, p + 1)]

a = np.array([0.5, -1.0, 2.0])
D = np.array([[1.0, 0.0, 0.0], [0.5, 0.8, 0.0], [-0.3, 0.2, 0.6]])
draws = rng.standard_normal(k * (2 * n + 1))
y = np.zeros((k, 2 * n + p + 1))  # columns t = -n-p .. n
for s in range(p, y.shape[1]):
    u = draws[(s - p) * k:(s - p + 1) * k]
    y[:, s] = a + sum(C[l] @ y[:, s - 1 - l] for l in range(p)) + D @ u
for f in range(p):
    put(f"S{f + 1}", S[f])
    put(f"R{f + 1}", R[f])
for l in range(p):
    put(f"C{l + 1}", C[l])
put("var_a", a)
put("var_D", D)
put("var_draw", draws)
put("var_y", y[:, -n:].T)

n = 5
a = np.array([0.2, -0.1])
b = np.array([0.6, -0.3])
D = np.array([[1.0, 0.3], [-0.2, 0.7]])
draws = rng.standard_normal(2 * (2 * n + 1))
y = np.zeros((2, 2 * n + 2))
beta = np.array([1.0, -1.0])
for s in range(1, y.shape[1]):
    u = draws[(s - 1) * 2:s * 2]
    y[:, s] = y[:, s - 1] + a - b * (beta @ y[:, s - 1]) + D @ u
put("vecm_a", a)
put("vecm_b", b)
put("vecm_D", D)
put("vecm_draw", draws)
put("vecm_y", y[:, -n:].T)

with open("vector_process.csv", "w") as out:
    out.write("name,i,j,value\n")
    out.write("\n".join(rows) + "\n")
