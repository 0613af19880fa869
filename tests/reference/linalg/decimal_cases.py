#!/usr/bin/env python3
# Reference values for the scaled decimal type (96-bit mantissa, scale 0 to
# 28), made with Python's decimal module (Python 3.11.7, standard library
# only). Run from this folder: python3 decimal_cases.py
# It writes decimal_cases.csv: op,a,b,shift,result,status, one case a line,
# the operands as they went in and the result as plain text with its scale.
#
# The context: 400 digits of precision, ROUND_HALF_EVEN, exponent limits far
# out of reach, no traps. With it every sum, difference and product of two
# operands (at most 29 digits and 28 places each, so at most 58 digits) and
# every shortest decimal of a double (at most 17 digits, shifted) is exact,
# and the Inexact flag tells an exact quotient from one that is not.
#
# The decimal type's grid is then applied here, independently of the C++
# code: the exact value v goes to its natural scale p (the larger scale for
# + and -, the sum of the scales for x, 28 for /, the digits of the text for
# a double), capped at 28; when v rounded there (quantize, ROUND_HALF_EVEN,
# a single rounding from v) has a mantissa of 2^96 or more, the next smaller
# scale is tried, down to 0, beyond which the case is an overflow. An exact
# quotient then drops trailing zeros down to max(0, sa - sb), as the decimal
# module's own ideal exponent does.
#
# A quotient that is not exact is known to 400 digits only; rounding that to
# at most 57 digits cannot meet a false tie: the true quotient of integers
# below 10^86 and 10^29 differs from any halfway point of 28 places by at
# least 1 / (2 b 10^28) > 10^-58, far above the 400-digit error.
import decimal
import random
from decimal import Decimal as D

CTX = decimal.Context(prec=400, rounding=decimal.ROUND_HALF_EVEN, Emax=10**6, Emin=-(10**6), traps=[])
TWO96 = 2**96
MAX = TWO96 - 1


def text(q):
    """Plain text with the scale's places; no negative zero."""
    if q == 0:
        q = q.copy_abs()
    return "{:f}".format(q)


def fit(v, p):
    """v at the largest scale <= min(p, 28) whose rounding fits in 96 bits."""
    if v.copy_abs() >= TWO96:  # copy_abs: abs() would round in the default context
        return None, "overflow"
    for s in range(min(p, 28), -1, -1):
        q = v.quantize(D(1).scaleb(-s), context=CTX)
        if abs(int(q.scaleb(s, context=CTX))) < TWO96:
            if q == v:
                return q, "exact"
            return q, "underflow" if q == 0 else "rounded"
    return None, "overflow"


def scale_of(x):
    return max(0, -x.as_tuple().exponent)


def arithmetic(op, a, b):
    CTX.clear_flags()
    if op == "add":
        return fit(CTX.add(a, b), max(scale_of(a), scale_of(b)))
    if op == "sub":
        return fit(CTX.subtract(a, b), max(scale_of(a), scale_of(b)))
    if op == "mul":
        return fit(CTX.multiply(a, b), scale_of(a) + scale_of(b))
    if b == 0:
        return None, "divbyzero"
    v = CTX.divide(a, b)
    inexact = CTX.flags[decimal.Inexact]
    q, status = fit(v, 28)
    if status == "rounded" and not inexact and q == v:
        status = "exact"
    if status == "exact":
        ideal = min(28, max(0, scale_of(a) - scale_of(b)))
        sign, digits, exp = q.as_tuple()
        m = int("".join(map(str, digits)))
        s = -exp
        while s > ideal and m != 0 and m % 10 == 0:
            m //= 10
            s -= 1
        if m == 0:
            s = ideal
        q = D((sign, tuple(map(int, str(m))), -s))
    return q, status


def from_double(x, shift):
    if x == 0:
        return D(0), "exact"
    # repr: the shortest text that reads back as x; normalize drops the ".0" it
    # may carry, which is no digit of the double.
    v = D(repr(x)).normalize(context=CTX).scaleb(shift, context=CTX)
    digits = len(v.as_tuple().digits)
    return fit(v, max(0, -v.as_tuple().exponent) if digits else 0)


rows = []


def case(op, a, b=""):
    q, status = arithmetic(op, D(a), D(b))
    rows.append((op, a, b, 0, "" if q is None else text(q), status))


def double_case(x, shift=0):
    q, status = from_double(x, shift)
    rows.append(("fromdouble", repr(x), "", shift, "" if q is None else text(q), status))


def to_double_case(a, shift=0):
    rows.append(("todouble", a, "", shift, repr(float(D(a).scaleb(shift, context=CTX))), "exact"))


# Exact decimal results and scales.
case("add", "0.1", "0.2")
case("add", "1.10", "2.205")
case("sub", "0.3", "0.1")
case("sub", "1.5", "1.50")
case("sub", "-2.25", "-2.25")
case("mul", "0.1", "0.1")
case("mul", "1.10", "2.0")
case("mul", "-0.5", "4")
case("div", "1", "4")
case("div", "1.00", "2")
case("div", "10", "4")
case("div", "1", "0.5")
case("div", "-7.5", "2.5")
case("div", "0", "3.00")
# Carries and borrows across the 32- and 64-bit words.
case("add", "4294967295", "1")
case("add", "18446744073709551615", "1")
case("add", "79228162514264337593543950334", "1")
case("sub", "4294967296", "1")
case("sub", "18446744073709551616", "1")
case("sub", "79228162514264337593543950335", "79228162514264337593543950334")
case("mul", "4294967296", "4294967296")
case("mul", "4294967295", "4294967297")
case("mul", "18446744073709551615", "4294967295")
case("div", "18446744073709551616", "4294967296")
case("div", "79228162514264337593543950335", "18446744073709551615")
# Scale adjustment: the sum needs 30 digits, the scale drops.
case("add", "1", "0.0000000000000000000000000001")
case("add", "10", "0.0000000000000000000000000001")
case("add", "79228162514264337593543950335", "0.4")
case("mul", "1.2345678901234567890123456789", "1.2345678901234567890123456789")
case("mul", "7.9228162514264337593543950335", "10")
# Rounding ties go to the even neighbour.
case("add", "5.0000000000000000000000000005", "5")
case("add", "5.0000000000000000000000000015", "5")
case("add", "5.0000000000000000000000000025", "5")
case("mul", "1.5", "0.0000000000000000000000000001")
case("mul", "2.5", "0.0000000000000000000000000001")
case("mul", "-2.5", "0.0000000000000000000000000001")
case("div", "0.0000000000000000000000000003", "2")
case("div", "0.0000000000000000000000000005", "2")
case("div", "2", "3")
case("div", "1", "3")
case("div", "22", "7")
case("div", "1", "81")
# Overflow: beyond 2^96 - 1 at scale 0.
case("add", "79228162514264337593543950335", "1")
case("add", "79228162514264337593543950335", "0.5")
case("sub", "-79228162514264337593543950335", "1")
case("mul", "18446744073709551616", "4294967296")
case("mul", "79228162514264337593543950335", "79228162514264337593543950335")
case("div", "79228162514264337593543950335", "0.5")
case("div", "1", "0")
# Underflow to zero.
case("mul", "0.00000000000001", "0.00000000000001")
case("mul", "0.00000000000001", "0.000000000000001")
case("mul", "0.000000000000005", "0.00000000000001")
case("div", "0.0000000000000000000000000001", "3")
case("div", "0.0000000000000000000000000001", "2")
case("sub", "0.0000000000000000000000000001", "0.0000000000000000000000000001")

# Random operands of every size and scale, signs mixed.
rng = random.Random(20240612)


def random_operand():
    m = rng.getrandbits(rng.randint(0, 96))
    s = rng.randint(0, 28)
    sign = "-" if rng.random() < 0.5 else ""
    return text(D(sign + str(m)).scaleb(-s, context=CTX)) if m else "0"


for op in ("add", "sub", "mul", "div"):
    for _ in range(150):
        a, b = random_operand(), random_operand()
        if op == "div" and b == "0":
            b = "7"
        case(op, a, b)

# Doubles in: the shortest decimal text of the double, shifted, on the grid.
for x in (0.1, 1 / 3, -2.5, 123456789.125, 7.92281625142643e28, 7.922816251426434e28, 1e29, 1.7976931348623157e308,
          1e-28, 1.5e-28, 2.5e-28, 5e-29, 1e-29, 1.23456789e-20, 1.2345678912345678e-20, 5e-324,
          2.2250738585072014e-308, -0.0, 9007199254740993.0, 0.30000000000000004):
    double_case(x)
for x, shift in ((1e30, -30), (1e300, -300), (1.5e-300, 300), (123.456, -2), (123.456, 26), (-9.87654321e-5, 3)):
    double_case(x, shift)

# Decimals out: the nearest double.
for a in ("79228162514264337593543950335", "0.1", "0.0000000000000000000000000001",
          "0.3333333333333333333333333333", "9007199254740993", "9007199254740995", "-123.456",
          "7.9228162514264337593543950335"):
    to_double_case(a)
for a, shift in (("79228162514264337593543950335", 280), ("1", -400), ("1.5", 300), ("-2.5", -310)):
    to_double_case(a, shift)

with open("decimal_cases.csv", "w") as f:
    f.write("op,a,b,shift,result,status\n")
    for r in rows:
        f.write(",".join(str(v) for v in r) + "\n")
print(len(rows), "cases")
