#!/usr/bin/env python3
# Reference values of the distributions program's functions from SciPy
# (scipy.stats: norm, t, cauchy, chi2, f), which compute what R's pnorm,
# pt, pcauchy, pchisq, pf and their quantile functions compute.
# Run from this folder: python3 tailprob_reference.py
# (writes distribution_values.csv and critical_values.csv)
#
# distribution_values.csv: distribution, k, m, x, cdf, upper, where upper is
# the p-value the program prints: two-sided P[|X| > |x|] for the normal, t
# and Cauchy distributions, P[X > x] for chi-square and F.
# critical_values.csv: distribution, k, m, level (percent), quantile, slope,
# where quantile is the c whose p-value (as above) is level/100 and slope is
# the size of the p-value's derivative there, so that a test can tell how
# far a c whose p-value is within 1e-5 of the level may lie from it.
import numpy as np
import scipy
from scipy import stats

dist_out = open("distribution_values.csv", "w", newline="\n")
dist_out.write("# scipy %s, numpy %s\n" % (scipy.__version__, np.__version__))
dist_out.write("distribution,k,m,x,cdf,upper\n")


def put(name, k, m, x, cdf, upper):
    dist_out.write("%s,%d,%d,%.17g,%.17g,%.17g\n" % (name, k, m, x, cdf, upper))


xs = [-6.5, -3.2, -1.96, -1.0, -0.5, -0.001, 0.0, 0.25, 0.5, 1.0, 1.5, 1.96, 2.0, 2.58, 3.3, 4.9, 5.2, 8.0]
for x in xs:
    put("normal", 0, 0, x, stats.norm.cdf(x), 2 * stats.norm.sf(abs(x)))
    put("cauchy", 1, 0, x, stats.cauchy.cdf(x), 2 * stats.cauchy.sf(abs(x)))
for k in [1, 2, 3, 5, 10, 30, 100]:
    for x in xs:
        put("t", k, 0, x, stats.t.cdf(x, k), 2 * stats.t.sf(abs(x), k))
positive = [0.001, 0.05, 0.3, 1.0, 2.5, 3.84, 7.0, 15.0, 40.0]
for k in [1, 2, 3, 4, 7, 10, 25, 60, 100, 499, 500, 800]:
    for x in positive + [k * 0.9, k * 1.1]:
        put("chisquare", k, 0, x, stats.chi2.cdf(x, k), stats.chi2.sf(x, k))
for k in [1, 2, 3, 5, 12, 40, 100, 600]:
    for m in [1, 2, 4, 10, 30, 100, 501]:
        for x in [0.05, 0.5, 1.0, 2.0, 3.5, 8.0]:
            put("f", k, m, x, stats.f.cdf(x, k, m), stats.f.sf(x, k, m))
dist_out.close()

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
