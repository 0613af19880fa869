# Reference values for the outer-product variance of the GARCH(1,1)
# estimates from exact scores: complex-step derivatives of the
# log-likelihood terms (Im f(theta + i h e_j) / h with h = 1e-30, free of
# any difference step), at R's maxima in garch_likelihood.csv, on the
# returns as given and on the same returns times 0.01 (the estimates then
# mu x 0.01, d x 0.0001, the coefficients as they are).
# Run from this folder: python3 garch_scores.py (NumPy 1.24); writes
#   garch_scores.csv   case, scale, V row by row (16 values)
import csv
import numpy as np


def terms(p, y, rule):
    mu, d, g, b = p
    e = y - mu
    n = len(e)
    s2 = np.mean(e * e)
    V = np.zeros(n, dtype=complex)
    V[0] = (d + b * s2) * (1 + g) if rule == "repeat" else d + b * s2 + g * s2
    for t in range(1, n):
        V[t] = d + b * e[t - 1] ** 2 + g * V[t - 1]
    return -0.5 * e * e / V - 0.5 * np.log(V) - 0.5 * np.log(2 * np.pi)


def opg(p, y, rule):
    n = len(y)
    S = np.zeros((n, 4))
    h = 1e-30
    for j in range(4):
        q = np.array(p, dtype=complex)
        q[j] += 1j * h
        S[:, j] = np.imag(terms(q, y.astype(complex), rule)) / h
    return np.linalg.inv(S.T @ S / n)


def series(name):
    with open(name) as f:
        return np.array([float(r[0]) for r in list(csv.reader(f))[1:]])


estimates = {}
with open("garch_likelihood.csv") as f:
    for r in list(csv.reader(f))[1:]:
        estimates[r[0]] = [float(x) for x in r[1:5]]

rows = []
for case, file, rule in [("dem2gbp_repeat", "garch_dem2gbp_input.csv", "repeat"),
                         ("dax_mean", "garch_dax_input.csv", "mean")]:
    y = series(file)
    for scale in [1.0, 0.01]:
        mu, d, g, b = estimates[case]
        p = [mu * scale, d * scale * scale, g, b]
        V = opg(p, y * scale, rule)
        rows.append([case, repr(scale), " ".join(repr(float(v)) for v in V.reshape(-1))])

with open("garch_scores.csv", "w", newline="") as f:
    w = csv.writer(f, lineterminator="\n")
    w.writerow(["case", "scale", "V"])
    w.writerows(rows)
