#!/usr/bin/env python3
# The critical values of the distributions program as its forms and tables
# show them: the exact quantile rounded to the decimals of the place where
# it is printed. The quantiles are solved with mpmath at 40 significant
# digits on the exact tail probabilities (regularized incomplete gamma and
# beta functions; the Cauchy quantile in closed form), started from SciPy's
# inverse survival functions.
# Run from this folder: /usr/bin/python3 shown_critical_values.py (writes
# shown_critical_values.csv)
#
# Each line: distribution, k, m, level (percent), place, quantile, shown.
# place says where the value is printed and so how many decimals it gets:
# "one" the single value of the form (normal, Cauchy and t: 3 decimals;
# chi-square and F: 2), "table" a cell of the chi-square or t table (3
# decimals) or of the F table (2 below 10, 1 below 100, none from 100 on,
# the last written with its decimal point: "161.").
# A quantile within 1e-12 (relative) of a rounding boundary would make the
# test depend on the last bits of the tail, which no double precision
# routine can promise, so such a cell is left out and named in a comment
# line (F with 2 and 1 degrees at 0.01 % is 49999999.4999999979, 2e-9
# below a half).
from decimal import Decimal, ROUND_HALF_EVEN

import mpmath
import numpy as np
import scipy
from scipy import stats

mpmath.mp.dps = 40


def upper_tail(dist, k, m, x):
    x = mpmath.mpf(x)
    if dist == "normal":
        return mpmath.erfc(x / mpmath.sqrt(2))
    if dist == "t":
        return mpmath.betainc(mpmath.mpf(k) / 2, mpmath.mpf(1) / 2, 0, k / (k + x * x), regularized=True)
    if dist == "chisquare":
        return mpmath.gammainc(mpmath.mpf(k) / 2, x / 2, mpmath.inf, regularized=True)
    if dist == "f":
        return mpmath.betainc(mpmath.mpf(m) / 2, mpmath.mpf(k) / 2, 0, m / (m + k * x), regularized=True)
    raise ValueError(dist)


def scipy_guess(dist, k, m, L):
    if dist == "normal":
        return stats.norm.isf(L / 2)
    if dist == "t":
        return stats.t.isf(L / 2, k)
    if dist == "chisquare":
        return stats.chi2.isf(L, k)
    return stats.f.isf(L, k, m)


def quantile(dist, k, m, level):
    L = mpmath.mpf(level) / 100
    if dist == "cauchy":
        return mpmath.tan(mpmath.pi / 2 * (1 - L))
    x0 = mpmath.mpf(scipy_guess(dist, k, m, float(L)))
    # The tail's logarithm is near linear in log x, which keeps the secant
    # steps from leaving the positive axis at the extreme levels.
    f = lambda u: mpmath.log(upper_tail(dist, k, m, mpmath.exp(u))) - mpmath.log(L)
    u = mpmath.findroot(f, (mpmath.log(x0), mpmath.log(x0 * (1 + mpmath.mpf("1e-6")))), tol=mpmath.mpf(10) ** -34)
    x = mpmath.exp(u)
    assert abs(upper_tail(dist, k, m, x) / L - 1) < mpmath.mpf("1e-25"), (dist, k, m, level)
    return x


def decimals_of(dist, place, q):
    if place == "one":
        return 2 if dist in ("chisquare", "f") else 3
    if dist == "f":
        return 0 if q >= 100 else 1 if q >= 10 else 2
    return 3


def shown(q, decimals):
    d = Decimal(mpmath.nstr(q, 40, strip_zeros=False, min_fixed=-mpmath.inf, max_fixed=mpmath.inf))
    step = Decimal(1).scaleb(-decimals)
    r = d.quantize(step, rounding=ROUND_HALF_EVEN)
    if abs(abs(d - r) - step / 2) <= abs(d) * Decimal("1e-12"):
        return None
    return format(r, "f") + ("." if decimals == 0 else "")


cells = []
table_levels = [0.01, 0.1, 1.0, 5.0, 10.0]
one_levels = [0.01, 0.1, 1.0, 2.5, 5.0, 10.0, 25.0, 50.0, 90.0, 99.0, 99.99]
for level in one_levels:
    cells.append(("normal", 0, 0, level, "one"))
    cells.append(("cauchy", 1, 0, level, "one"))
    for k in [1, 2, 3, 4, 7, 12, 30, 120, 500, 501, 1000, 32767]:
        cells.append(("t", k, 0, level, "one"))
        cells.append(("chisquare", k, 0, level, "one"))
for level in table_levels:
    for k in range(1, 101):
        cells.append(("chisquare", k, 0, level, "table"))
        cells.append(("t", k, 0, level, "table"))
for level in [0.01, 1.0, 5.0, 10.0]:
    for k in [1, 2, 3, 5, 10, 30, 100, 501, 1000]:
        for m in [1, 2, 5, 12, 30, 100, 501, 1000]:
            cells.append(("f", k, m, level, "one"))
            cells.append(("f", k, m, level, "table"))

out = open("shown_critical_values.csv", "w", newline="\n")
out.write("# mpmath %s (40 digits), scipy %s, numpy %s\n" % (mpmath.__version__, scipy.__version__, np.__version__))
out.write("distribution,k,m,level,place,quantile,shown\n")
for dist, k, m, level, place in cells:
    q = quantile(dist, k, m, level)
    text = shown(q, decimals_of(dist, place, q))
    if text is None:
        out.write("# left out, at a rounding boundary: %s,%d,%d,%s,%s,%s\n" % (dist, k, m, repr(level), place, mpmath.nstr(q, 20)))
        continue
    out.write("%s,%d,%d,%s,%s,%s,%s\n" % (dist, k, m, repr(level), place, mpmath.nstr(q, 20), text))
out.close()
