"""References for the structural VAR A u = C e, B = C^-1 A, on the residuals
of the unrestricted VAR(2) with an intercept on ../var/var_estimation_input.csv
(written to svar_residuals.csv, which the tests read). Written from the
formulas, not from the suite's code:

- the factor L of S = U'U/n and W, the variance of sqrt(n) times the
  estimation error of its lower triangle, from analytic scores (as
  ../var/var_fiml.py);
- a just-identified model whose B is not lower triangular, solved from
  B'B = S^-1 by Newton's method on the moment equations (no symbolic steps);
- the coefficients a = -B(i,j)/B(i,i), c = 1/B(i,i) and their variance by
  method 1: five-point differences of that numerical solution in the lower
  triangle of L (step a thousandth of each element), V = D W D';
- an over-identified model estimated by maximum likelihood: the closed-form
  log-likelihood n[-(m/2) ln 2pi + 1/2 ln det B'B - 1/2 tr(S B'B)] with its
  analytic gradient n(B^-T - B S), minimised by BFGS and polished by Newton
  steps on a numerical Hessian of the analytic gradient;
- its variance by method 2: scores of each observation's 1/2 ln det B'B -
  1/2 |B u(t)|^2 by central differences (step 0.001), Var(b) = inverse of
  their mean outer product, the delta method to (a, c) with step 0.001;
- the Wald test that the element (3,1) of S^-1, which no product of B'B
  reaches, is 0: central differences in L (step 0.001), n g' (J W J')^-1 g;
- the variance of the nonzero elements of B^-1 by the delta method with the
  analytic derivative of the inverse, from Var(b) (over-identified);
- the variance of the nonzero elements of B^-1 from the scores of each
  observation's Gaussian log-density in B^-1 = M, -1/2 u(t)'(MM')^-1 u(t)
  - 1/2 ln det MM', from the analytic scores M^-T (w w' - I), w = M^-1
  u(t); V = the inverse of their mean outer product, for the recursive
  model (B^-1 = L) and the just-identified one, with the log-likelihood
  (the densities' sum less n (m/2) ln 2pi). Central differences with a
  fixed step of 0.0001, each density computed on its own with a fresh
  solve, give a second variance that the script prints beside it, to show
  the differencing error of a step that does not follow the elements'
  sizes (some 0.005 here).

Run from this folder with /usr/bin/python3 (numpy 1.24.2, scipy 1.10.1).
"""
import numpy as np
from scipy import optimize

z = np.loadtxt("../var/var_estimation_input.csv", delimiter=",", skiprows=1)
p = 2
n = z.shape[0] - p
X = np.column_stack([z[p - lag:z.shape[0] - lag] for lag in range(1, p + 1)] + [np.ones(n)])
Y = z[p:]
U = Y - X @ np.linalg.solve(X.T @ X, X.T @ Y)
np.savetxt("svar_residuals.csv", U, delimiter=",", fmt="%.17g", header="u1,u2,u3", comments="")
S = U.T @ U / n
L = np.linalg.cholesky(S)
m = 3
Sinv = np.linalg.inv(S)
tri = [(i, j) for i in range(m) for j in range(i + 1)]
omega = np.zeros((len(tri), len(tri)))
for u in U:
    D = (Sinv @ np.outer(u, u) @ Sinv - Sinv) @ L
    g = np.array([D[i, j] for i, j in tri])
    omega += np.outer(g, g) / n
W = np.linalg.inv(omega)

out = open("svar_reference.csv", "w")
out.write("what,row,col,value\n")


def put(what, M):
    M = np.atleast_2d(M)
    for r in range(M.shape[0]):
        for c in range(M.shape[1]):
            out.write("%s,%d,%d,%.17g\n" % (what, r + 1, c + 1, M[r, c]))


put("n", np.array([[n]]))
put("W", W)


def free_cells(pattern):
    return [(i, j) for i in range(m) for j in range(m) if pattern[i][j]]


def make_b(cells, b):
    B = np.zeros((m, m))
    for (i, j), v in zip(cells, b):
        B[i, j] = v
    return B


def theta(cells, B):
    a = [-B[i, j] / B[i, i] for i, j in cells if i != j]
    c = [1 / B[i, i] for i in range(m)]
    return np.array(a + c)


# Just identified, B = [[b1 b2 0] [0 b3 0] [b4 b5 b6]].
just = [[1, 1, 0], [0, 1, 0], [1, 1, 1]]
jcells = free_cells(just)


def moments(cells, b, target):
    B = make_b(cells, b)
    E = B.T @ B - target
    return np.array([E[i, j] for i, j in tri])


def solve_just(Lf, b0):
    target = np.linalg.inv(Lf @ Lf.T)
    b = optimize.fsolve(lambda x: moments(jcells, x, target), b0, xtol=1e-14)
    for _ in range(5):
        h = 1e-7
        F = moments(jcells, b, target)
        Jm = np.column_stack([(moments(jcells, b + h * e, target) - moments(jcells, b - h * e, target)) / (2 * h)
                              for e in np.eye(len(b))])
        b = b - np.linalg.solve(Jm, F)
    return b


b0 = np.array([1 / np.sqrt(S[0, 0]), 0.0, 1 / np.sqrt(S[1, 1]), 0.0, 0.0, 1 / np.sqrt(S[2, 2])]) * 0.5 + 1.0
bj = solve_just(L, np.abs(b0))
if bj[0] < 0 or bj[2] < 0 or bj[5] < 0:
    raise SystemExit("the numerical solution is not the one with a positive diagonal")
put("just_b", bj)
t0 = theta(jcells, make_b(jcells, bj))
put("just_theta", t0)
Dm = np.zeros((len(t0), len(tri)))
for e, (i, j) in enumerate(tri):
    h = 1e-3 * abs(L[i, j])
    at = []
    for s in (-2, -1, 1, 2):
        Ls = L.copy(); Ls[i, j] += s * h
        at.append(theta(jcells, make_b(jcells, solve_just(Ls, bj))))
    Dm[:, e] = (at[0] - 8 * at[1] + 8 * at[2] - at[3]) / (12 * h)
put("just_V", Dm @ W @ Dm.T)

# Over-identified, B = [[b1 0 0] [b2 b3 0] [0 b4 b5]].
over = [[1, 0, 0], [1, 1, 0], [0, 1, 1]]
ocells = free_cells(over)


def negll(b):
    B = make_b(ocells, b)
    d = np.linalg.det(B)
    return -n * (-m / 2 * np.log(2 * np.pi) + 0.5 * np.log(d * d) - 0.5 * np.trace(S @ B.T @ B))


def grad(b):
    B = make_b(ocells, b)
    G = -n * (np.linalg.inv(B).T - B @ S)
    return np.array([G[i, j] for i, j in ocells])


start = np.array([1 / np.sqrt(S[0, 0]), 0.0, 1 / np.sqrt(S[1, 1]), 0.0, 1 / np.sqrt(S[2, 2])])
res = optimize.minimize(negll, start, jac=grad, method="BFGS", options={"gtol": 1e-10})
bo = res.x
for _ in range(8):
    hh = 1e-6 * np.maximum(1, np.abs(bo))
    H = np.column_stack([(grad(bo + hh[k] * e) - grad(bo - hh[k] * e)) / (2 * hh[k]) for k, e in enumerate(np.eye(5))])
    bo = bo - np.linalg.solve((H + H.T) / 2, grad(bo))
put("over_b", bo)
put("over_lnl", np.array([[-negll(bo)]]))
put("over_gradient", grad(bo))


def obs_ll(b):
    B = make_b(ocells, b)
    d = np.linalg.det(B.T @ B)
    return 0.5 * np.log(d) - 0.5 * np.sum((U @ B.T) ** 2, axis=1)


st = 0.001
G = np.column_stack([(obs_ll(bo + st * e) - obs_ll(bo - st * e)) / (2 * st) for e in np.eye(5)])
Vb = np.linalg.inv(G.T @ G / n)
Jt = np.column_stack([(theta(ocells, make_b(ocells, bo + st * e)) - theta(ocells, make_b(ocells, bo - st * e))) / (2 * st)
                      for e in np.eye(5)])
put("over_Vb", Vb)
put("over_V", Jt @ Vb @ Jt.T)


def g31(Lf):
    return np.linalg.inv(Lf @ Lf.T)[2, 0]


J = np.zeros((1, len(tri)))
for e, (i, j) in enumerate(tri):
    Lp = L.copy(); Lp[i, j] += st
    Lm = L.copy(); Lm[i, j] -= st
    J[0, e] = (g31(Lp) - g31(Lm)) / (2 * st)
Gw = J @ W @ J.T
put("wald", np.array([[n * g31(L) ** 2 / Gw[0, 0]]]))

# The variance of the nonzero elements of B^-1 by the delta method, with
# the analytic derivative dB^-1 = -B^-1 dB B^-1 (no differences): for the
# over-identified estimate from Var(b), for the just-identified solution
# from the variance of theta = (a, c), where B(i,i) = 1/c(i) and B(i,j) =
# -a(i,j)/c(i). Elements of B^-1 below 1e-12 of the largest are its zeros.
def binv_variance(B, dBs, V):
    Bi = np.linalg.inv(B)
    nz = [(i, j) for i in range(m) for j in range(m) if abs(Bi[i, j]) > 1e-12 * np.abs(Bi).max()]
    J = np.column_stack([[-(Bi @ dB @ Bi)[i, j] for i, j in nz] for dB in dBs])
    return J @ V @ J.T


Bo = make_b(ocells, bo)
dBo = []
for i, j in ocells:
    E = np.zeros((m, m)); E[i, j] = 1.0
    dBo.append(E)
put("over_VBinv", binv_variance(Bo, dBo, Vb))

Bj = make_b(jcells, bj)


def density(M, u):
    S = M @ M.T
    sign, logdet = np.linalg.slogdet(S)
    return -0.5 * u @ np.linalg.solve(S, u) - 0.5 * logdet


def score_variance(Minv):
    nz = [(i, j) for i in range(m) for j in range(m) if Minv[i, j] != 0]
    st = 0.0001
    G = np.zeros((n, len(nz)))
    ll = 0.0
    for t, u in enumerate(U):
        ll += density(Minv, u)
        for h, (i, j) in enumerate(nz):
            Mp = Minv.copy(); Mp[i, j] += st
            Mm = Minv.copy(); Mm[i, j] -= st
            G[t, h] = (density(Mp, u) - density(Mm, u)) / (2 * st)
    Ga = np.zeros((n, len(nz)))
    Mi = np.linalg.inv(Minv)
    for t, u in enumerate(U):
        w = Mi @ u
        D = Mi.T @ (np.outer(w, w) - np.eye(m))
        Ga[t] = [D[i, j] for i, j in nz]
    V = np.linalg.inv(G.T @ G / n)
    Va = np.linalg.inv(Ga.T @ Ga / n)
    print("largest relative difference of the fixed step's variance from the analytic one:",
          np.abs(V - Va).max() / np.abs(Va).max())
    return Va, ll - n * m / 2 * np.log(2 * np.pi)


for name, Minv in (("recursive", L), ("just", np.linalg.inv(Bj))):
    V, ll = score_variance(Minv)
    put(name + "_Binv", Minv)
    put(name + "_VBinv_scores", V)
    put(name + "_lnl_scores", np.array([[ll]]))
out.close()
