# Reference standard errors of orthogonalised VAR innovation responses by
# the delta method, written from the textbook formulas in plain numpy: the
# responses Theta(k) = Phi(k) L of the moving-average matrices Phi(k) of the
# companion form, their derivatives
#   d vec Theta(k) / d alpha' = sum_{s=0..k-1} (L' J (A')^(k-1-s)) kron Phi(s)
#   d vec Theta(k) / d vec L' = I kron Phi(k)
# (alpha = vec [A(1) .. A(p)], A the companion matrix, J = [I 0 .. 0]), and
# s(k)^2 = (g' Va g + h' VL h) / n, Va and VL the variances of sqrt(n) times
# the free lag coefficients and the free elements of L.
#
# The VAR is the one of var_gretl.inp (read from var_input.csv and estimated
# here by least squares again, checked against var_model.csv). Va is
# Sigma kron (X'X/n)^-1 restricted to the lag coefficients; VL the
# asymptotic variance of vech L for the Cholesky factor,
#   H 2 D+ (Sigma kron Sigma) D+' H',  H = [Lm (I + Kmm)(L kron I) Lm']^-1.
# Three cases:
#   full     every lag coefficient free, L lower triangular with VL
#   pattern  the zero pattern Z below (the coefficients of the excluded
#            pairs dropped from the estimates and from Va), with VL
#   nolvar   every coefficient free, no variance of L (the lag part only)
#   wholesample  as nolvar, on the whole sample 1950:2 to 2000:4 (n = 201),
#            horizon 10: the program's scripted run
# Free lag coefficients run by equation, lag, variable (only where Z = 1);
# free elements of L by row.
#   var_delta_inputs.csv  case,kind,row,col,value: kind a (row = position),
#                         L, Va, VL (rows and columns from 1)
#   var_delta_se.csv      case,target,shock,horizon,response,se
#   var_wald.csv          the Wald statistic of the scripted run (below)
# Run from this folder: /usr/bin/python3 var_delta_method.py
import csv
import numpy as np

m, p, H = 3, 2, 20
data = np.loadtxt("var_input.csv", delimiter=",", skiprows=1)


def estimate(y):
    n = y.shape[0] - p
    X = np.column_stack([np.column_stack([y[p - l - 1:len(y) - l - 1, :] for l in range(p)]), np.ones(n)])
    Y = y[p:, :]
    B = np.linalg.solve(X.T @ X, X.T @ Y)  # regressors x equations
    U = Y - X @ B
    return n, X, B, U.T @ U / n


y = data[:195, :3]  # 1950:2 .. 1998:4
n, X, B, Sigma = estimate(y)

gretl = {}
for row in csv.reader(open("var_model.csv")):
    if row[0] == "sigma":
        assert abs(Sigma[int(row[1]) - 1, int(row[2]) - 1] - float(row[3])) < 1e-12
    elif row[0] != "equation" and row[1] != "0":
        gretl[(int(row[0]), int(row[1]), int(row[2]))] = float(row[3])
A = [np.array([[B[l * m + v, i] for v in range(m)] for i in range(m)]) for l in range(p)]
for (i, l, v), value in gretl.items():
    assert abs(A[l - 1][i - 1, v - 1] - value) < 1e-12 * max(1, abs(value))

Vfull = np.kron(Sigma, np.linalg.inv(X.T @ X / n))
K = m * p + 1
L = np.linalg.cholesky(Sigma)


def commutation(m):
    K = np.zeros((m * m, m * m))
    for i in range(m):
        for j in range(m):
            K[i * m + j, j * m + i] = 1
    return K


def vech_pairs(m):  # column-major lower triangle: the order of vech
    return [(i, j) for j in range(m) for i in range(j, m)]


def elimination(m):
    pairs = vech_pairs(m)
    Lm = np.zeros((len(pairs), m * m))
    for r, (i, j) in enumerate(pairs):
        Lm[r, j * m + i] = 1
    return Lm


def duplication(m):
    pairs = vech_pairs(m)
    D = np.zeros((m * m, len(pairs)))
    for r, (i, j) in enumerate(pairs):
        D[j * m + i, r] = 1
        D[i * m + j, r] = 1
    return D


Lm, Kmm, Dm = elimination(m), commutation(m), duplication(m)
Dplus = np.linalg.pinv(Dm)
Hm = np.linalg.inv(Lm @ (np.eye(m * m) + Kmm) @ np.kron(L, np.eye(m)) @ Lm.T)
Vvech = Hm @ (2 * Dplus @ np.kron(Sigma, Sigma) @ Dplus.T) @ Hm.T
row_order = [(i, j) for i in range(m) for j in range(i + 1)]
perm = [vech_pairs(m).index(q) for q in row_order]
VL = Vvech[np.ix_(perm, perm)]


def case(Z, with_vl, A, Vfull, L, VL, n, H):
    free = [(i, l, v) for i in range(m) for l in range(p) for v in range(m) if Z[i][v] == 1]
    a = np.array([A[l][i, v] for (i, l, v) in free])
    idx = [i * K + l * m + v for (i, l, v) in free]
    Va = Vfull[np.ix_(idx, idx)]
    Ar = [np.zeros((m, m)) for _ in range(p)]
    for value, (i, l, v) in zip(a, free):
        Ar[l][i, v] = value
    comp = np.zeros((m * p, m * p))
    comp[:m, :] = np.hstack(Ar)
    comp[m:, :-m] = np.eye(m * (p - 1))
    J = np.hstack([np.eye(m), np.zeros((m, m * (p - 1)))])
    Phi = [J @ np.linalg.matrix_power(comp, k) @ J.T for k in range(H + 1)]
    # alpha = vec [A(1)..A(p)] (column-major): column l*m+v, row i
    alpha_pos = {(i, l, v): (l * m + v) * m + i for (i, l, v) in free}
    cols = [alpha_pos[f] for f in free]
    Lfree = [(i * m + j) for i in range(m) for j in range(i + 1)]  # row order
    Lcols = [j * m + i for i in range(m) for j in range(i + 1)]  # their vec positions
    out = []
    for k in range(H + 1):
        Theta = Phi[k] @ L
        Ga = np.zeros((m * m, m * m * p))
        for s in range(k):
            Ga += np.kron(L.T @ J @ np.linalg.matrix_power(comp.T, k - 1 - s), Phi[s])
        Ga = Ga[:, cols]
        GL = np.kron(np.eye(m), Phi[k])[:, Lcols]
        var = np.einsum("rv,vw,rw->r", Ga, Va, Ga)
        if with_vl:
            var += np.einsum("rv,vw,rw->r", GL, VL, GL)
        se = np.sqrt(np.maximum(var, 0) / n)
        for j in range(m):
            for i in range(m):
                out.append((j + 1, i + 1, k, Theta[j, i], se[i * m + j]))
    inputs = [("a", r + 1, 1, x) for r, x in enumerate(a)]
    inputs += [("L", i + 1, j + 1, L[i, j]) for i in range(m) for j in range(m)]
    inputs += [("Va", r + 1, c + 1, Va[r, c]) for r in range(len(a)) for c in range(len(a))]
    if with_vl:
        inputs += [("VL", r + 1, c + 1, VL[r, c]) for r in range(len(Lfree)) for c in range(len(Lfree))]
    return inputs, out


here = (A, Vfull, L, VL, n, H)
cases = {
    "full": ([[1] * m] * m, True) + here,
    "pattern": ([[1, 1, 0], [0, 1, 1], [1, 1, 1]], True) + here,
    "nolvar": ([[1] * m] * m, False) + here,
}
# The whole sample, as the program's scripted run estimates it: least
# squares alone, horizon 10.
n2, X2, B2, Sigma2 = estimate(data[:, :3])
A2 = [np.array([[B2[l * m + v, i] for v in range(m)] for i in range(m)]) for l in range(p)]
V2 = np.kron(Sigma2, np.linalg.inv(X2.T @ X2 / n2))
cases["wholesample"] = ([[1] * m] * m, False, A2, V2, np.linalg.cholesky(Sigma2), None, n2, 10)
with open("var_delta_inputs.csv", "w") as fi, open("var_delta_se.csv", "w") as fs:
    fi.write("case,kind,row,col,value\n")
    fs.write("case,target,shock,horizon,response,se\n")
    for name, args in cases.items():
        inputs, out = case(*args)
        for kind, r, c, x in inputs:
            fi.write(f"{name},{kind},{r},{c},{x!r}\n")
        for j, i, k, th, se in out:
            fs.write(f"{name},{j},{i},{k},{th!r},{se!r}\n")

# The Wald statistic of the scripted run's joint test on the whole sample:
# both lags of i are zero in the equation of g (its parameters 3 and 6, the
# lags by lag and series, then the intercept), W = n b' V_SS^-1 b.
#   var_wald.csv  parameters,W
sel = [2, 5]
b_s = B2[sel, 0]
W = n2 * b_s @ np.linalg.solve(V2[np.ix_(sel, sel)], b_s)
with open("var_wald.csv", "w") as fw:
    fw.write("parameters,W\n")
    fw.write(f"3 6,{W!r}\n")
