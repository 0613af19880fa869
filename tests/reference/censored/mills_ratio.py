"""The upper Mills ratio far in the normal tail, for the Tobit's censored
rows whose index lies beyond the range of the tail function.

lambda(z) = phi(z) / (1 - Phi(z)) and its excess lambda(z) - z, at z = 40,
1e3 and 1e6, from Laplace's continued fraction
    (1 - Phi(z)) / phi(z) = 1 / (z + 1 / (z + 2 / (z + 3 / (z + ...))))
evaluated from the back in 60-digit decimal arithmetic (Python's decimal
module), with 400 terms: at z = 40 the value no longer moves in its 50th
digit beyond 150 terms, and it converges faster for larger z. The values go
to 17 digits in mills_ratio.csv.

Made with Python 3.11.2 (standard library only). Run from this folder:
    /usr/bin/python3 mills_ratio.py
"""
import csv
import decimal
from decimal import Decimal as D

decimal.getcontext().prec = 60


def tail_over_density(z, terms):
    value = D(0)
    for k in range(terms, 0, -1):
        value = D(k) / (z + value)
    return 1 / (z + value)


rows = []
for text in ("40", "1000", "1000000"):
    z = D(text)
    ratio = 1 / tail_over_density(z, 400)
    assert abs(ratio - 1 / tail_over_density(z, 200)) < ratio * D(10) ** -50
    rows.append((text, "{:.16e}".format(ratio), "{:.16e}".format(ratio - z)))
with open("mills_ratio.csv", "w", newline="") as f:
    w = csv.writer(f, lineterminator="\n")
    w.writerow(("z", "ratio", "excess"))
    w.writerows(rows)
