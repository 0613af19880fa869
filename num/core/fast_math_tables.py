#!/usr/bin/env python3
"""Writes num/core/fast_math_tables.h: the tables and polynomial
coefficients of the logarithm and the complementary error function of
num/core/fast_math.cpp, computed with mpmath at 60 digits.

    python3 num/core/fast_math_tables.py > num/core/fast_math_tables.h
    clang-format -i num/core/fast_math_tables.h

Every polynomial is the interpolant at Chebyshev points of its interval
(within a small factor of the best polynomial of its degree); the script
prints to stderr the largest error each one keeps once its coefficients are
rounded to doubles, measured at 4000 points of the interval.
"""
import math
import sys

import mpmath as mp

mp.mp.dps = 60


def rn(x):
    """The double nearest to x."""
    with mp.workprec(53):
        return float(mp.mpf(x))


def bits_to_double(b):
    import struct
    return struct.unpack('<d', struct.pack('<Q', b))[0]


def hexf(x):
    if x == 0.0:
        return '0.0'
    return float.hex(x)


def fit(f, lo, hi, degree):
    """Monomial coefficients (high precision) of the interpolant of f at
    degree + 1 Chebyshev points of [lo, hi]."""
    n = degree + 1
    lo, hi = mp.mpf(lo), mp.mpf(hi)
    xs = [(hi + lo) / 2 + (hi - lo) / 2 * mp.cos(mp.pi * (k + mp.mpf(1) / 2) / n) for k in range(n)]
    a = mp.matrix([[x**j for j in range(n)] for x in xs])
    b = mp.matrix([f(x) for x in xs])
    return list(mp.lu_solve(a, b))


def horner(coefficients, v):
    s = mp.mpf(0)
    for c in reversed(coefficients):
        s = s * v + c
    return s


def report(name, error):
    print('%-28s %.3g (2^%.1f)' % (name, error, math.log2(error) if error > 0 else -999), file=sys.stderr)


# The logarithm. x = 2^k z with z in [z0, 2 z0), z0 = 0.701171875: the bits
# of z less those of z0 give the exponent k and, in their next 7 bits, one of
# 128 intervals of z. Interval i spans the z whose bits lie in
# [off + i 2^45, off + (i + 1) 2^45): width 2^-8 below 1, 2^-7 above, and 1
# at the middle of interval 76 (from 1 - 2^-9 to 1 + 2^-8).
LOG_OFFSET = 0x3FE6700000000000
LOG_ONE = 76


def log_table():
    inverse, logs, rmin, rmax = [], [], mp.mpf(0), mp.mpf(0)
    for i in range(128):
        zlo = mp.mpf(bits_to_double(LOG_OFFSET + (i << 45)))
        zhi = mp.mpf(bits_to_double(LOG_OFFSET + ((i + 1) << 45)))
        if i == LOG_ONE:
            best = 1.0
            lc = 0.0
        else:
            # An inverse centre near 1 / centre whose logarithm is within
            # 2^-13 of its last place of a double (Gal's accurate tables),
            # so that the table's log adds almost no error of its own.
            # Stepping one ulp at a time can cycle through a few residues
            # (1 / centre may be a short fraction), so the candidates are
            # spread pseudo-randomly within 2^30 ulps (2^-22 relative).
            first = rn(2 / (zlo + zhi))
            best = None
            seed = 12345 + i
            while best is None:
                seed = (seed * 6364136223846793005 + 1442695040888963407) % (1 << 64)
                candidate = first + ((seed >> 33) - (1 << 30)) * math.ulp(first)
                value = -mp.log(candidate)
                nearest = rn(value)
                if abs(value - nearest) <= math.ulp(nearest) * 2.0**-13:
                    best, lc = candidate, nearest
        inverse.append(best)
        logs.append(lc)
        rmin = min(rmin, zlo * best - 1)
        rmax = max(rmax, zhi * best - 1)
    return inverse, logs, rmin, rmax


def log_tail(rmin, rmax):
    # log(1 + r) = r + r^2 q(r), q of degree 5 on the range of r.
    def q(r):
        if abs(r) < mp.mpf(2)**-200:
            return mp.mpf(-1) / 2
        return (mp.log1p(r) - r) / r**2

    lo, hi = rmin * (1 + mp.mpf(2)**-20), rmax * (1 + mp.mpf(2)**-20)
    coefficients = [rn(c) for c in fit(q, lo, hi, 5)]
    worst = 0
    for k in range(4001):
        r = lo + (hi - lo) * k / 4000
        if r == 0:
            continue
        approx = r + r**2 * horner(coefficients, r)
        worst = max(worst, abs(approx / mp.log1p(r) - 1))
    report('log(1+r), relative', worst)
    return coefficients


# exp(-a^2) = 2^k 2^(j/128) exp(r), |r| <= ln 2 / 256.
def exp_table():
    powers, errors = [], []
    for j in range(128):
        exact = mp.mpf(2)**(mp.mpf(j) / 128)
        hi = rn(exact)
        powers.append(hi)
        errors.append(rn(exact / hi - 1))
    return powers, errors


def exp_tail():
    # exp(r) - 1 = r + r^2 q(r), q of degree 3.
    def q(r):
        if abs(r) < mp.mpf(2)**-200:
            return mp.mpf(1) / 2
        return (mp.exp(r) - 1 - r) / r**2

    bound = mp.log(2) / 256 * (1 + mp.mpf(2)**-10)
    coefficients = [rn(c) for c in fit(q, -bound, bound, 3)]
    worst = 0
    for k in range(4001):
        r = -bound + 2 * bound * k / 4000
        approx = r + r**2 * horner(coefficients, r)
        worst = max(worst, abs(approx - mp.expm1(r)))
    report('exp(r) - 1, absolute', worst)
    return coefficients


# erfc. Below 0.75, with s = x^2,
#   erfc(x) = 1 - x c (1 + w(s)),   c = 2 / sqrt(pi),
# w of degree 12. From 0.75 on, for a = |x| in [0.75, 2.25), [2.25, 6.5) or
# [6.5, 27.5], with y = 1 / (a + 2),
#   erfc(a) = exp(-a^2) y c (1 + w(y - centre)),   c = g(centre),
#   g(y) = exp(a^2) erfc(a) / y,
# w of degree 13 for each piece. The last centre is short, so that y - centre
# is exact down to y = 1/29.5.
ERFC_SMALL = 0.75
ERFC_SMALL_DEGREE = 12
ERFC_DEGREE = 13
ERFC_SHIFT = 2
ERFC_BOUNDS = [ERFC_SMALL, 2.25, 6.5, 27.5]
ERFC_CENTRES = [None, None, 5.0 / 64.0]


def erfc_small():
    sqrtpi = mp.sqrt(mp.pi)
    c = rn(2 / sqrtpi)

    def w(s):
        if s == 0:
            return 2 / sqrtpi / c - 1
        x = mp.sqrt(s)
        return mp.erf(x) / x / c - 1

    hi = mp.mpf(ERFC_SMALL)**2 * (1 + mp.mpf(2)**-20)
    exact = fit(w, 0, hi, ERFC_SMALL_DEGREE)
    coefficients = [rn(v) for v in exact]
    # The term in s carries a low part: rounded alone it would err by 2^-55
    # of erfc near 0.75, where 1 - erf loses a factor 2.5.
    low = rn(exact[1] - coefficients[1])
    worst = 0
    for k in range(1, 4001):
        s = hi * k / 4000
        x = mp.sqrt(s)
        approx = 1 - x * c * (1 + horner(coefficients, s) + low * s)
        worst = max(worst, abs(approx / mp.erfc(x) - 1))
    report('erfc below 0.75, relative', worst)
    return c, coefficients, low


def erfc_pieces():
    pieces = []
    for p in range(3):
        alo, ahi = mp.mpf(ERFC_BOUNDS[p]), mp.mpf(ERFC_BOUNDS[p + 1])
        ylo = 1 / (ahi + ERFC_SHIFT) * (1 - mp.mpf(2)**-30)
        yhi = 1 / (alo + ERFC_SHIFT) * (1 + mp.mpf(2)**-30)
        centre = ERFC_CENTRES[p] if ERFC_CENTRES[p] is not None else rn((ylo + yhi) / 2)

        def g(y):
            a = 1 / y - ERFC_SHIFT
            return mp.exp(a * a) * mp.erfc(a) / y

        lead = rn(g(centre))
        coefficients = [rn(v) for v in fit(lambda v: g(centre + v) / lead - 1, ylo - centre, yhi - centre, ERFC_DEGREE)]
        worst = 0
        widest = 0
        for k in range(4001):
            y = ylo + (yhi - ylo) * k / 4000
            approx = lead * (1 + horner(coefficients, y - centre))
            worst = max(worst, abs(approx / g(y) - 1))
            widest = max(widest, abs(g(y) / lead - 1))
        report('erfc piece %d, relative' % p, worst)
        report('erfc piece %d, largest w' % p, widest)
        pieces.append((centre, lead, coefficients))
    # A fourth column that no value takes, so that a row is 32 bytes.
    pieces.append((0.0, 0.0, [0.0] * (ERFC_DEGREE + 1)))
    return pieces


def emit_array(name, values, comment):
    print('// %s' % comment)
    print('inline constexpr double %s[%d] = {' % (name, len(values)))
    print(', '.join(hexf(v) for v in values) + '};')
    print()


def emit_pairs(name, first, second, comment):
    print('// %s' % comment)
    print('alignas(16) inline constexpr double %s[%d][2] = {' % (name, len(first)))
    print(', '.join('{%s, %s}' % (hexf(a), hexf(b)) for a, b in zip(first, second)) + '};')
    print()


def main():
    inverse, logs, rmin, rmax = log_table()
    report('log r range low', -rmin)
    report('log r range high', rmax)
    log_q = log_tail(rmin, rmax)
    powers, errors = exp_table()
    exp_q = exp_tail()
    small_lead, small, small_low = erfc_small()
    pieces = erfc_pieces()

    print('#pragma once')
    print('// Written by num/core/fast_math_tables.py (mpmath, 60 digits); change the')
    print('// script and run it again rather than editing the numbers.')
    print()
    print('namespace tav::fast_math_tables {')
    print()
    print('inline constexpr unsigned long long kLogOffset = 0x%016XULL;' % LOG_OFFSET)
    print()
    emit_pairs('kLogCentres', inverse, logs, 'Per interval of z: near 1 / centre (exactly 1 for the interval around 1),\n'
               '// and -log of that, within 2^-13 of its last place of the double.')
    emit_array('kLogTail', log_q, 'log(1 + r) = r + r^2 (q0 + q1 r + ... + q5 r^5).')
    ln2 = mp.log(2)
    # k ln 2 with k * kLn2High exact for |k| < 2^11.
    with mp.workprec(42):
        ln2hi = float(mp.mpf(ln2))
    print('inline constexpr double kLn2High = %s;' % hexf(ln2hi))
    print('inline constexpr double kLn2Low = %s;' % hexf(rn(ln2 - ln2hi)))
    print()
    print('inline constexpr double kExpScale = %s;  // 128 / ln 2' % hexf(rn(128 / ln2)))
    step = ln2 / 128
    print('inline constexpr double kExpStepHigh = %s;  // ln 2 / 128' % hexf(rn(step)))
    print('inline constexpr double kExpStepLow = %s;' % hexf(rn(step - rn(step))))
    print()
    emit_pairs('kExpTwoPowers', powers, errors, '2^(j/128) rounded, and its relative rounding error: 2^(j/128) = power (1 + error).')
    emit_array('kExpTail', exp_q, 'exp(r) - 1 = r + r^2 (q0 + q1 r + q2 r^2 + q3 r^3).')
    print('inline constexpr double kErfcSmall = %s;  // below it, the form without exp' % hexf(ERFC_SMALL))
    print('inline constexpr double kErfcSmallLead = %s;  // 2 / sqrt(pi)' % hexf(small_lead))
    emit_array('kErfcSmallTail', small, 'w(s) below kErfcSmall, from the constant term up.')
    print('inline constexpr double kErfcSmallTailLow = %s;  // what the term in s lacks' % hexf(small_low))
    print('inline constexpr double kErfcShift = %s;' % hexf(float(ERFC_SHIFT)))
    print('inline constexpr double kErfcBound1 = %s;' % hexf(ERFC_BOUNDS[1]))
    print('inline constexpr double kErfcBound2 = %s;' % hexf(ERFC_BOUNDS[2]))
    print('inline constexpr double kErfcLargest = %s;  // erfc is below half the least subnormal beyond' % hexf(ERFC_BOUNDS[3]))
    print()
    print('// Per piece from kErfcSmall on (the first three columns; the fourth is')
    print('// padding): the centre, the leading factor c and the coefficients of w')
    print('// from the constant term up, so that one row of four is the value of')
    print('// each piece.')
    rows = [[pc[0] for pc in pieces], [pc[1] for pc in pieces]]
    for n in range(ERFC_DEGREE + 1):
        rows.append([pc[2][n] for pc in pieces])
    print('alignas(32) inline constexpr double kErfcPieces[%d][4] = {' % len(rows))
    for row in rows:
        print('    {%s},' % ', '.join(hexf(v) for v in row))
    print('};')
    print()
    print('}  // namespace tav::fast_math_tables')


if __name__ == '__main__':
    main()
