#!/usr/bin/env python3
"""Writes the CSV files of the byte-for-byte import fixture (fixed seed).

fixture.csv is comma-separated with a decimal dot, fixture_comma.csv the same
values separated by semi-colons with a decimal comma. Their values reach into
every corner of the number text of INPUT.CSV: many digits, exponents, values
just below 2^96 (the largest it writes) and below 1E-28, signed zeros, empty cells.
Run from this folder: python3 make_fixture.py
"""
import random

random.seed(20240611)

SPECIAL = [
    "0", "-0", "+0", ".5", "5.", "-.25", "1E-5", "1.5E-10", "3e20", "7.25E+25", "1e28",
    "7.9e28", "-7.92e28", "1e-29", "1.23456e-25", "4.9e-324", "2.2250738585072014e-308",
    "79228162514264330000000000000", "-7.5e28", "0.30000000000000004",
    "999999999999999.9", "9.9999999999999995", "123456789012345678", "0.1234567890123456789",
    "1e-28", "5e-29", "-2.5e-28", "99999999999999.99", "0.000001", "-123456.789012",
]


def value(rng):
    kind = rng.randrange(10)
    if kind == 0:
        return rng.choice(SPECIAL)
    if kind == 1:
        return ""
    if kind == 2:
        return str(rng.randrange(-10**6, 10**6))
    if kind == 3:
        return repr(rng.uniform(-1e6, 1e6))  # 15 to 17 significant digits
    if kind == 4:
        return "%.*e" % (rng.randrange(0, 10), rng.uniform(-10, 10) * 10 ** rng.randrange(-40, 28))
    s = "%.*f" % (rng.randrange(0, 7), rng.gauss(0, 10 ** rng.randrange(-3, 7)))
    return s


def main():
    rng = random.Random(7)
    names = ['"GDP"', '"Rate, short"', 'caf\u00e9', '"y"', 'x1', '"x 2"', 'X3', '"Income (net)"', 'z', 'w']
    rows = [[value(rng) for _ in names] for _ in range(300)]
    rows[0] = SPECIAL[:len(names)]
    rows[1] = SPECIAL[len(names):2 * len(names)]
    rows[2] = SPECIAL[2 * len(names):3 * len(names)]
    with open("fixture.csv", "w", encoding="utf-8", newline="") as f:
        f.write(",".join(names) + "\r\n")
        for r in rows:
            f.write(",".join(r) + "\r\n")
    with open("fixture_comma.csv", "w", encoding="utf-8", newline="") as f:
        f.write(";".join(n.replace('"Rate, short"', '"Rate; short"') for n in names) + "\r\n")
        for r in rows:
            f.write(";".join(v.replace(".", ",") for v in r) + "\r\n")


main()
