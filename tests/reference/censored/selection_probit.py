# Reference values of the probit first step of the sample selection model:
# statsmodels' Probit of d on (x1, z1, 1), the constant last as the program
# orders the terms, on the data that selection_heckman.R writes
# (selection_input.csv): the estimates, the log-likelihood and the variance
# matrix of sqrt(n)(c - c0), n times statsmodels' covariance of the Newton
# (Hessian) fit. Made with /usr/bin/python3 and statsmodels 0.13 or later.
# Run from this folder:
#   /usr/bin/python3 selection_probit.py
import csv

import numpy as np
import statsmodels
import statsmodels.api as sm

rows = list(csv.DictReader(open("selection_input.csv")))
d = np.array([float(r["d"]) for r in rows])
Z = np.column_stack([[float(r["x1"]) for r in rows], [float(r["z1"]) for r in rows], np.ones(len(rows))])
fit = sm.Probit(d, Z).fit(method="newton", tol=1e-14, maxiter=100, disp=0)
n = len(rows)
V = fit.cov_params() * n
with open("selection_probit.csv", "w") as f:
    f.write("name,value\n")
    for j, v in enumerate(fit.params):
        f.write("c(%d),%.17g\n" % (j + 1, v))
    f.write("loglik,%.17g\n" % fit.llf)
    for i in range(3):
        for j in range(3):
            f.write("V(%d;%d),%.17g\n" % (i + 1, j + 1, V[i, j]))
print("statsmodels", statsmodels.__version__)
