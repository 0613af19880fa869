#!/usr/bin/env python3
# Distribution functions of the generator's continuous variates, from scipy
# (scipy.stats, independent of the suite), at 41 points from the 0.5% to the
# 99.5% quantile of each law, for Kolmogorov-Smirnov checks of 10^5 draws.
# (numpy 1.24.2, scipy 1.10.1.) Run from this folder: /usr/bin/python3 variate_cdfs.py > variate_cdfs.csv
# Columns: law,x,cdf. Laws: normal, logistic, t5 (Student t, 5 degrees of
# freedom), t1 (Cauchy), chi2_4 (chi-square, 4 degrees of freedom),
# exponential (mean 1). The last row gives the 0.1% critical value of the
# Kolmogorov-Smirnov statistic for n = 10^5 (asymptotic, kstwobign).
import numpy as np
from scipy import stats

laws = {
    "normal": stats.norm(),
    "logistic": stats.logistic(),
    "t5": stats.t(5),
    "t1": stats.t(1),
    "chi2_4": stats.chi2(4),
    "exponential": stats.expon(),
}
print("law,x,cdf")
for name, law in laws.items():
    for q in np.linspace(0.005, 0.995, 41):
        x = float(np.round(law.ppf(q), 6))
        print(f"{name},{x!r},{float(law.cdf(x))!r}")
print(f"ks_critical_1e5_0.001,0,{float(stats.kstwobign.isf(0.001) / np.sqrt(1e5))!r}")
