#!/usr/bin/env python3
# Reference values of the distributions program's critical values from
# SciPy (scipy.stats: norm, t, cauchy, chi2, f), which compute what R's
# qnorm, qt, qcauchy, qchisq and qf compute.
# Run from this folder: python3 critical_values.py (writes
# critical_values.csv)
#
# Each line: distribution, k, m, level (percent), quantile, slope, where
# quantile is the c whose p-value (two-sided for the normal, t and Cauchy
# tests, upper for chi-square and F) is level/100 and slope is the size of
# the p-value's derivative there, so that a test can tell how far a c whose
# p-value is within 1e-5 of the level may lie from it.
import numpy as np
import scipy
from scipy import stats

crit_out = open("critical_values.csv", "w", newline="\n")
crit_out.write("# scipy %s, numpy %s\n" % (scipy.__version__, np.__version__))
crit_out.write("distribution,k,m,level,quantile,slope\n")
levels = [0.01, 0.1, 0.5, 1.0, 2.5, 5.0, 10.0, 25.0, 50.0, 90.0, 99.99]
for level in levels:
    L = level / 100
    c = stats.norm.isf(L / 2)
    crit_out.write("normal,0,0,%.17g,%.17g,%.17g\n" % (level, c, 2 * stats.norm.pdf(c)))
    c = stats.cauchy.isf(L / 2)
    crit_out.write("cauchy,1,0,%.17g,%.17g,%.17g\n" % (level, c, 2 * stats.cauchy.pdf(c)))
    for k in [1, 2, 3, 5, 10, 20, 30, 60, 100, 500]:
        c = stats.t.isf(L / 2, k)
        crit_out.write("t,%d,0,%.17g,%.17g,%.17g\n" % (k, level, c, 2 * stats.t.pdf(c, k)))
    for k in [1, 2, 3, 5, 10, 20, 30, 60, 100]:
        c = stats.chi2.isf(L, k)
        crit_out.write("chisquare,%d,0,%.17g,%.17g,%.17g\n" % (k, level, c, stats.chi2.pdf(c, k)))
for level in [1.0, 5.0, 10.0]:
    L = level / 100
    for k in [1, 2, 3, 5, 10, 30, 100]:
        for m in [1, 2, 5, 12, 30, 100]:
            c = stats.f.isf(L, k, m)
            crit_out.write("f,%d,%d,%.17g,%.17g,%.17g\n" % (k, m, level, c, stats.f.pdf(c, k, m)))
crit_out.close()
