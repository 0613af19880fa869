# Reference values for the SICM test of a discrete model, from an
# independent numpy re-implementation of its formulas:
# - the conditioning variables z = arctan((x - m)/s) (s with divisor n - 1)
#   and the statistic S(c) = [sum_t (1 - psi(b_t - a_t)) + sum_{i<j} w_ij
#   (psi(a_i - a_j) + psi(b_i - b_j) - psi(a_i - b_j) - psi(b_i - a_j))] / n,
#   psi(x) = sin(c x)/(c x), w_ij = prod_l psi(z_il - z_jl), a and b the
#   actual and simulated y mapped by arctan((. - m)/s) with y's m and s, on
#   the labour force participation data (../nonlinear/probit_participation_input.csv)
#   with a simulated y drawn here from the logit at gretl's estimates
#   (sicm_reestimates.csv); the data and the draw are written to
#   sicm_statistic_input.csv (y, ysim, x1, x2);
# - the distribution functions of the count draws (scipy.stats) and the
#   0.1% critical value of the Kolmogorov-Smirnov distance for 10^5 draws
#   (scipy.stats.kstwo), against which the suite's draws are tested;
# - the bootstrap p-values of the logit's SICM test on those data, with the
#   actual statistics above, by a parametric bootstrap of B = 400
#   replications written here (numpy's generator, Newton iteration from the
#   estimates to a change below 1e-10), for the c grid 1, 2.5, 5 and the two
#   conditioning variables x1, x2.
# Writes sicm_statistic.csv (name,value; 17 significant digits).
# Made with /usr/bin/python3, numpy and scipy as installed (see the header
# line the script prints). Run from this folder: /usr/bin/python3 sicm_statistic.py
import numpy as np
import scipy
from scipy import special, stats

rows = []


def put(name, value):
    rows.append("%s,%s" % (name, repr(float(value))))


data = np.loadtxt("../nonlinear/probit_participation_input.csv", delimiter=",", skiprows=1)
y = data[:, 0]
Xfull = np.column_stack([data[:, 1:7], np.ones(len(y))])
n = len(y)
ref = dict(l.strip().split(",") for l in open("sicm_reestimates.csv").readlines()[1:])
b0 = np.array([float(ref["logit_b%d" % i]) for i in range(1, 8)])

rng = np.random.default_rng(20261220)
ysim = (rng.uniform(size=n) <= special.expit(Xfull @ b0)).astype(float)
with open("sicm_statistic_input.csv", "w") as f:
    f.write("y,ysim,x1,x2\n")
    for t in range(n):
        f.write("%d,%d,%r,%r\n" % (y[t], ysim[t], data[t, 1], data[t, 2]))


def conditioning(x):
    return np.arctan((x - x.mean()) / x.std(ddof=1))


def standardize(a, b):
    m, s = a.mean(), a.std(ddof=1)
    return np.arctan((a - m) / s), np.arctan((b - m) / s)


def psi(x, c):
    cx = c * x
    out = np.ones_like(cx)
    big = np.abs(cx) >= 1e-5
    out[big] = np.sin(cx[big]) / cx[big]
    return out


def weights(Z, c):
    w = np.ones((Z.shape[0], Z.shape[0]))
    for l in range(Z.shape[1]):
        w *= psi(Z[:, l][:, None] - Z[:, l][None, :], c)
    return w


def statistic(a, b, w, c):
    D = np.sum(1 - psi(b - a, c))
    d = (psi(a[:, None] - a[None, :], c) + psi(b[:, None] - b[None, :], c) - psi(a[:, None] - b[None, :], c)
         - psi(b[:, None] - a[None, :], c))
    P = np.sum(np.triu(w * d, 1))
    return (D + P) / len(a)


Z = np.column_stack([conditioning(data[:, 1]), conditioning(data[:, 2])])
for t in (0, 1, n - 1):
    put("z1_obs%d" % (t + 1), Z[t, 0])
    put("z2_obs%d" % (t + 1), Z[t, 1])
a, b = standardize(y, ysim)
put("a_obs1", a[0])
put("b_obs1", b[0])
for c in (0.5, 1.0, 2.5, 5.0):
    put("S_kz2_c%g" % c, statistic(a, b, weights(Z, c), c))
put("S_kz1_c2.5", statistic(a, b, weights(Z[:, :1], 2.5), 2.5))
# Counts with many distinct values (sicm_statistic_counts.csv: y, ysim, x1):
# y from the Poisson model of ../discrete/discrete_count_input.csv at 12
# times its mean, 40 observations.
cnt = np.loadtxt("../discrete/discrete_count_input.csv", delimiter=",", skiprows=1)[:40]
rc = np.random.default_rng(20261222)
mu = 12 * np.exp(0.3 + 0.5 * cnt[:, 1] - 0.4 * cnt[:, 2])
yc, ycs = rc.poisson(mu).astype(float), rc.poisson(mu).astype(float)
with open("sicm_statistic_counts.csv", "w") as f:
    f.write("y,ysim,x1\n")
    for t in range(len(yc)):
        f.write("%d,%d,%r\n" % (yc[t], ycs[t], cnt[t, 1]))
ac, bc = standardize(yc, ycs)
Zc = conditioning(cnt[:, 1])[:, None]
put("S_counts_c3", statistic(ac, bc, weights(Zc, 3.0), 3.0))

# Count distributions.
put("ks_critical_1e5_0.001", stats.kstwo.ppf(0.999, 100000))
cases = {
    "poisson0.7": stats.poisson(0.7),
    "poisson3.5": stats.poisson(3.5),
    "poisson25": stats.poisson(25),
    "poisson1000": stats.poisson(1000),
    "negbin3_0.3": stats.nbinom(3, 0.3),
    "geometric0.2": stats.nbinom(1, 0.2),
    "binomial4_0.35": stats.binom(4, 0.35),
}
for name, dist in cases.items():
    lo, hi = int(dist.ppf(1e-12)), int(dist.ppf(1 - 1e-12))
    put(name + "_from", lo)
    put(name + "_to", hi)
    for k in range(lo, hi + 1):
        put("%s_cdf_%d" % (name, k), dist.cdf(k))

# The parametric bootstrap.
grid = (1.0, 2.5, 5.0)
W = [weights(Z, c) for c in grid]
S0 = np.array([statistic(a, b, W[i], c) for i, c in enumerate(grid)])
S0 = np.append(S0, S0.max())
for i in range(4):
    put("boot_S%d" % (i + 1), S0[i])


def logit_mle(yy, start):
    bb = start.copy()
    for _ in range(100):
        F = special.expit(Xfull @ bb)
        g = Xfull.T @ (yy - F)
        H = (Xfull * (F * (1 - F))[:, None]).T @ Xfull
        step = np.linalg.solve(H, g)
        bb = bb + step
        if np.max(np.abs(step)) < 1e-10:
            break
    return bb


B = 400
boot = np.random.default_rng(20261221)
count = np.zeros(4)
for r in range(B):
    ystar = (boot.uniform(size=n) <= special.expit(Xfull @ b0)).astype(float)
    bstar = logit_mle(ystar, b0)
    ystar2 = (boot.uniform(size=n) <= special.expit(Xfull @ bstar)).astype(float)
    a2, b2 = standardize(ystar, ystar2)
    s = np.array([statistic(a2, b2, W[i], c) for i, c in enumerate(grid)])
    s = np.append(s, s.max())
    count += s > S0
put("boot_B", B)
for i in range(4):
    put("boot_p%d" % (i + 1), count[i] / B)

with open("sicm_statistic.csv", "w") as f:
    f.write("name,value\n")
    f.write("\n".join(rows) + "\n")
print("numpy", np.__version__, "scipy", scipy.__version__)
