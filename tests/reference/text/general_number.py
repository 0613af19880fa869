#!/usr/bin/env python3
# Reference texts for the general form of a double (GeneralNumToText, the
# main program's MainNumToText): Python's own "%.15G" conversion (Python
# 3.11.7, standard library only), which rounds the exact binary value to 15
# significant digits (ties to even), chooses the exponent form when the
# rounded decimal exponent is below -4 or at least 15, drops trailing zeros
# and writes at least two exponent digits. The sign rule is added here: "-"
# for a negative value, one blank for any other (zero included).
#
# Run from this folder: python3 general_number.py
# It writes general_number.csv: value,text, one case a line; the value as
# Python's repr (the shortest text that reads back to the same double), the
# text between the comma and the line end, its leading blank included.
import random
import sys

FIXED = [
    # The two values the main program is known for, and their neighbours.
    1e-05, 1e20, -1e-05, -1e20, 0.0001, 0.00012345, 9.9999e-05, 1.5e-05,
    # Whole numbers up to and beyond 15 digits.
    0.0, -0.0, 3.0, -7.0, 1990.0, 123456789012345.0, 999999999999999.0,
    -123456789012345.0, 1e15, 1234567890123456.0, 1e14, 1e16,
    # Fractions and 15-digit values.
    0.5, -0.5, -2.5, 0.25, 1 / 3, -2 / 3, 0.1 + 0.2, 1.23456789012345,
    0.123456789012345, 123456789.123456789, 12345.678, -99999.99,
    # Rounding at the 15th digit, across the exponent limits and at ties.
    99999999999999.95, 999999999999999.9, 9.99999999999999e14,
    0.0000999999999999999999, 9.999999999999995e-05, 1.000000000000005,
    100000000000000.5, 100000000000001.5, -100000000000002.5,
    # The ends of the double range and large exponents.
    1.7976931348623157e308, -1.7976931348623157e308, 5e-324, 2.2250738585072014e-308,
    1e-310, 1e100, -1.5e-100, 6.02214076e23, -1.602176634e-19, 2.0 ** 96,
]


def general(v):
    if v == 0:
        return " 0"
    return ("-" if v < 0 else " ") + "%.15G" % abs(v)


def main():
    rng = random.Random(20240518)
    values = list(FIXED)
    for _ in range(400):
        mantissa = rng.uniform(1, 10)
        exponent = rng.randint(-30, 30)
        sign = rng.choice((-1, 1))
        values.append(sign * mantissa * 10.0 ** exponent)
    # Short decimals, whose 15-digit rounding must not show binary noise.
    for _ in range(100):
        digits = rng.randint(1, 15)
        places = rng.randint(-8, 20)
        values.append(float(f"{rng.randint(1, 10 ** digits - 1)}e{-places}"))
    with open("general_number.csv", "w", newline="") as out:
        out.write("value,text\n")
        for v in values:
            out.write(f"{v!r},{general(v)}\n")
    print(f"{len(values)} cases, Python {sys.version.split()[0]}")


if __name__ == "__main__":
    main()
