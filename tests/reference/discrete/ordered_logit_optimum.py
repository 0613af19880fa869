# Reference optimum of an ordered logit whose regressor has a level far from
# zero, so that the constant is large (about -8) and iterations that stop
# short of the maximum show in the printed digits.
#
# The likelihood is written here in the cut-point form, P(y <= j | x) =
# F(c_j - x'beta) with free cut points c_0 < c_1 < c_2 and no constant, and
# maximized by scipy's BFGS from zero slopes and spread cut points; the
# result is then polished by Newton steps whose Hessian is the central
# difference of the analytic score, until the largest step is below 1e-13.
# The estimates are mapped to the suite's parameters afterwards: the
# slopes, the constant -c_0 (its first threshold is 0), and the logs of
# the increments c_j - c_{j-1}.
#
# Made with /usr/bin/python3, numpy 1.24.2, scipy 1.10.1.
# Run from this folder: /usr/bin/python3 ordered_logit_optimum.py
# It writes ordered_level_input.csv (y,x1,x2, seeded) and
# ordered_logit_optimum.csv (name,value; 17 significant digits).
import numpy as np
import scipy
from scipy import optimize, special

rng = np.random.default_rng(46)
n = 200
x1 = np.round(rng.normal(10.0, 1.5, n), 2)
x2 = np.round(rng.uniform(0.0, 1.0, n), 3)
X = np.column_stack([x1, x2])
ystar = 0.9 * x1 - 0.6 * x2 + rng.logistic(size=n)
y = np.digitize(ystar, [8.0, 9.0, 10.0])
M = 3

with open("ordered_level_input.csv", "w") as f:
    f.write("y,x1,x2\n")
    for t in range(n):
        f.write("%d,%s,%s\n" % (y[t], repr(float(x1[t])), repr(float(x2[t]))))


def split(p):
    return p[:2], p[2:]


def category_bounds(p):
    beta, cuts = split(p)
    xb = X @ beta
    lo = np.full(n, -np.inf)
    hi = np.full(n, np.inf)
    for t in range(n):
        if y[t] > 0:
            lo[t] = cuts[y[t] - 1] - xb[t]
        if y[t] < M:
            hi[t] = cuts[y[t]] - xb[t]
    return lo, hi


def negloglike(p):
    lo, hi = category_bounds(p)
    return -np.sum(np.log(special.expit(hi) - special.expit(lo)))


def scores(p):
    # d ln P / dp for every observation, P = F(hi) - F(lo).
    lo, hi = category_bounds(p)
    P = special.expit(hi) - special.expit(lo)
    fhi = np.where(np.isfinite(hi), special.expit(hi) * special.expit(-hi), 0.0)
    flo = np.where(np.isfinite(lo), special.expit(lo) * special.expit(-lo), 0.0)
    S = np.zeros((n, 2 + M))
    S[:, :2] = -((fhi - flo) / P)[:, None] * X
    for t in range(n):
        if y[t] < M:
            S[t, 2 + y[t]] += fhi[t] / P[t]
        if y[t] > 0:
            S[t, 2 + y[t] - 1] -= flo[t] / P[t]
    return S


def grad(p):
    return -scores(p).sum(axis=0)


def hessian(p, h=1e-5):
    H = np.zeros((len(p), len(p)))
    for i in range(len(p)):
        e = np.zeros(len(p))
        e[i] = h
        H[:, i] = (grad(p + e) - grad(p - e)) / (2 * h)
    return (H + H.T) / 2


start = np.array([0.0, 0.0, -1.0, 0.0, 1.0])
res = optimize.minimize(negloglike, start, jac=grad, method="BFGS", options={"gtol": 1e-10, "maxiter": 10000})
p = res.x
for _ in range(20):
    step = np.linalg.solve(hessian(p), grad(p))
    p = p - step
    if np.abs(step).max() < 1e-13:
        break
assert np.abs(grad(p)).max() < 1e-9, np.abs(grad(p)).max()

beta, cuts = split(p)
ours = np.concatenate([beta, [-cuts[0]], np.log(np.diff(cuts))])
out = []


def put(name, value):
    out.append((name, repr(float(value))))


for i, v in enumerate(ours, start=1):
    put("ordered_level_b%d" % i, v)
put("ordered_level_ll", -negloglike(p))
# The suite's variance: the inverse of the average outer product of the
# scores in its own parameters (the chain rule from the cut-point form).
J = np.zeros((5, 5))
J[:2, :2] = np.eye(2)
J[2, 2] = -1.0  # c_0 = -b3
for j in range(1, M):  # c_j = -b3 + sum of exp(b(3 + l)), l <= j
    J[2 + j, 2] = -1.0
    for l in range(1, j + 1):
        J[2 + j, 2 + l] = np.exp(ours[2 + l])
S = scores(p) @ J
opg = S.T @ S / n
for i, v in enumerate(np.sqrt(np.diag(np.linalg.inv(opg)) / n), start=1):
    put("ordered_level_se%d" % i, v)
z = cuts - X[0] @ beta
F = np.concatenate([[0.0], special.expit(z), [1.0]])
for j in range(M + 1):
    put("ordered_level_p_obs1_%d" % j, F[j + 1] - F[j])

with open("ordered_logit_optimum.csv", "w") as f:
    f.write("name,value\n")
    for name, value in out:
        f.write("%s,%s\n" % (name, value))
print("largest score", np.abs(grad(p)).max(), "numpy", np.__version__, "scipy", scipy.__version__)
