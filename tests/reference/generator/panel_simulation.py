#!/usr/bin/env python3
# Reference values of the artificial dynamic panel, written from the model
# formulas with NumPy (Python 3.11.2, NumPy 1.24.2). Run from this folder:
# /usr/bin/python3 panel_simulation.py
#
# The normal draws are NumPy's, stored with the results, so the test feeds
# the same numbers to the simulation and compares every value. The X
# functions by code: 1 z, 2 |z|, 3 z^2, 4 exp(z), 5 max(z,0), 6 min(z,0),
# 7 sign(z), 8 1 for z > 0, else 0.
#
# panel_simulation.csv: name,i,j,value with i and j from 0, one block of
# names a case (dynamic_..., static_...): p, Q, codes, b, scalars (a, c, d,
# e, T, N in rows 0..5), draw (i = draw number) and values (i = individual,
# j = variable: y(t), x(t,1..m) for t = 1..T, then the differences).
import numpy as np

rows = []


def put(name, m):
    m = np.asarray(m, dtype=float)
    if m.ndim == 1:
        m = m.reshape(-1, 1)
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            rows.append(f"{name},{i},{j},{float(m[i, j])!r}")


F = {1: lambda z: z, 2: abs, 3: lambda z: z * z, 4: np.exp, 5: lambda z: max(z, 0.0),
     6: lambda z: min(z, 0.0), 7: lambda z: float(np.sign(z)), 8: lambda z: 1.0 if z > 0 else 0.0}


def case(name, rng, p, Q, codes, b, a, c, d, e, T, N):
    m = len(p)
    per = 1 + (2 * T + 1 if a != 0 else T) * (m + 1)
    draws = rng.standard_normal(N * per)
    out = []
    k = 0
    for i in range(N):
        u = draws[k]; k += 1
        start = -T - 1 if a != 0 else 0
        y = {start: 0.0}
        x = {}
        for t in range(start + 1, T + 1):
            v = draws[k]; k += 1
            z = draws[k:k + m]; k += m
            w = np.asarray(p) + np.asarray(Q) @ z
            xt = np.array([F[codes[j]](w[j]) for j in range(m)])
            y[t] = a * y[t - 1] + np.dot(b, xt) + c + d * u + e * v
            x[t] = xt
        row = []
        for t in range(1, T + 1):
            row += [y[t]] + list(x[t])
        for t in range(2, T + 1):
            row += [y[t] - y[t - 1]] + list(x[t] - x[t - 1])
        out.append(row)
    put(name + "_p", p)
    put(name + "_Q", np.asarray(Q))
    put(name + "_codes", codes)
    put(name + "_b", b)
    put(name + "_scalars", [a, c, d, e, T, N])
    put(name + "_draw", draws)
    put(name + "_values", np.array(out))


rng = np.random.default_rng(20261221)
case("dynamic", rng, [0.5, -1.0], [[1.0, 0.3], [-0.2, 0.5]], [1, 4], [2.0, -0.5], 0.6, 1.0, 0.8, 1.5, 3, 3)
case("static", rng, [0.0], [[1.0]], [8], [1.5], 0.0, -2.0, 0.0, 1.0, 4, 2)

with open("panel_simulation.csv", "w") as f:
    f.write("name,i,j,value\n")
    f.write("\n".join(rows) + "\n")
