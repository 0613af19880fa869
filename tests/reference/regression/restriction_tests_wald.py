"""Reference values for the Wald statistic (num/regression/linear_restrictions.h)
from statsmodels' wald_test on the same variance matrices: the classical one
and White's with the n/(n - k) factor (HC1). Made with Python 3.11, statsmodels
0.13.5, numpy 1.24.2, pandas 1.5.3 (Debian 12 packages). Run from this folder:
    python3 restriction_tests_wald.py
It reads restriction_tests_input.csv (written by restriction_tests.R) and
regresses y on x1, x2, the constant and the trend, in that order (the
program's order: variables first, then the constant terms).

restriction_tests_wald.csv rows: model,quantity,i,value (model = the case,
quantity = wald_classical or wald_hc1).
"""
import numpy as np
import pandas as pd
import statsmodels.api as sm

data = pd.read_csv("restriction_tests_input.csv")
X = np.column_stack([data.x1, data.x2, np.ones(len(data)), data.trend])
y = data.y.to_numpy()
classical = sm.OLS(y, X).fit()
hc1 = sm.OLS(y, X).fit(cov_type="HC1")

cases = {
    # joint significance of x1 and x2
    "joint12": (np.array([[1.0, 0, 0, 0], [0, 1.0, 0, 0]]), np.zeros(2)),
    # joint significance of x2 and the trend
    "joint24": (np.array([[0, 1.0, 0, 0], [0, 0, 0, 1.0]]), np.zeros(2)),
    # typed "0.3 1 1" on x1, x2 and "0 2 -1" on x1, x2: 0.3 = b1 + b2, 0 = 2 b1 - b2
    "linear": (np.array([[1.0, 1.0, 0, 0], [2.0, -1.0, 0, 0]]), np.array([0.3, 0.0])),
    # one restriction on three coefficients: 1 = b1 - 0.5 b2 + 10 b4
    "single": (np.array([[1.0, -0.5, 0, 10.0]]), np.array([1.0])),
}

rows = []
for name, (R, c) in cases.items():
    for label, fit in (("wald_classical", classical), ("wald_hc1", hc1)):
        test = fit.wald_test((R, c), use_f=False, scalar=True)
        rows.append((name, label, 0, repr(float(test.statistic))))
        rows.append((name, label + "_p", 0, repr(float(test.pvalue))))

with open("restriction_tests_wald.csv", "w") as out:
    out.write("model,quantity,i,value\n")
    for r in rows:
        out.write("%s,%s,%d,%s\n" % r)
