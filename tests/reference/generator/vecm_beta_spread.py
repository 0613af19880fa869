# The spread of the Johansen estimate of the cointegrating vector on the
# generator's VECM(1) that the main-menu road estimates, made with numpy
# alone: y(t)-y(t-1) = -b.(1,-1)y(t-1) + u(t), b = (.5,-.5)', u(t) standard
# normal, generated for t = -n..n from zeros and the last n periods kept;
# n = 1000. Each replication estimates a VAR(1) in levels with a free
# constant by reduced-rank regression (demeaned differences on demeaned
# lagged levels, the largest generalized eigenvalue's vector) and normalises
# the vector on its first element. Writes vecm_beta_spread.csv: quantiles
# and the largest of |beta(2)/beta(1) + 1| over the replications. Run:
#   /usr/bin/python3 tests/reference/generator/vecm_beta_spread.py
# numpy 1.24.2.
import os
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(20261220)
n, replications = 1000, 20000
b = np.array([0.5, -0.5])
errors = np.empty(replications)
for r in range(replications):
    e = rng.standard_normal((2 * n + 1, 2))
    y = np.zeros((2 * n + 1, 2))
    for t in range(1, 2 * n + 1):
        y[t] = y[t - 1] - b * (y[t - 1, 0] - y[t - 1, 1]) + e[t]
    y = y[n + 1:]
    dy = np.diff(y, axis=0)
    lagged = y[:-1]
    r0 = dy - dy.mean(0)
    r1 = lagged - lagged.mean(0)
    s00, s01, s11 = r0.T @ r0, r0.T @ r1, r1.T @ r1
    w, v = np.linalg.eig(np.linalg.solve(s11, s01.T @ np.linalg.solve(s00, s01)))
    vector = np.real(v[:, np.argmax(np.real(w))])
    errors[r] = abs(vector[1] / vector[0] + 1)
with open(os.path.join(here, "vecm_beta_spread.csv"), "w") as f:
    f.write("what,value\n")
    for q in (0.5, 0.99, 0.999, 0.9999):
        f.write("quantile %s,%.6f\n" % (q, np.quantile(errors, q)))
    f.write("largest of %d,%.6f\n" % (replications, errors.max()))
