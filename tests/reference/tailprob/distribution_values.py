#!/usr/bin/env python3
# Reference values of the distributions program's distribution functions
# and p-values from SciPy (scipy.stats: norm, t, cauchy, chi2, f), which
# compute what R's pnorm, pt, pcauchy, pchisq and pf compute.
# Run from this folder: python3 distribution_values.py (writes
# distribution_values.csv)
#
# Each line: distribution, k, m, x, cdf, upper, where upper is the p-value
# the program prints: two-sided P[|X| > |x|] for the normal, t and Cauchy
# distributions, P[X > x] for chi-square and F.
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
    for m in [1, 2, 4, 5, 10, 30, 100, 501, 600]:
        for x in [0.05, 0.5, 1.0, 2.0, 3.5, 8.0]:
            put("f", k, m, x, stats.f.cdf(x, k, m), stats.f.sf(x, k, m))
dist_out.close()

