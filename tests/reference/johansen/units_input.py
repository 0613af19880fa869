# The inputs of the tests of the Johansen analysis in other units and of
# VECRANK's passes that end at r = 0 or r = k:
#  units_input.csv: statsmodels' bundled macro data set (realgdp, m1,
#    tbilrate; 1959:1-2009:3, 203 quarters), as the loader gives it;
#  rates_input.csv: two quarterly interest rates of a textbook's shape
#    (124 quarters, levels near 6%), three pairs drawn from one seed:
#    apart (two random walks: no cointegration), together (the longer rate
#    the shorter one plus a stationary spread) and stationary (two AR(1)
#    series around their means: rank 2).
# Run from this folder: /usr/bin/python3 units_input.py
# (Python 3.11, statsmodels 0.13.5, pandas 1.5.3, numpy 1.24.2; Debian 12).
# johansen_units.inp reads both files.
import numpy as np
from statsmodels.datasets import macrodata

macro = macrodata.load_pandas().data[["realgdp", "m1", "tbilrate"]]
with open("units_input.csv", "w") as f:
    f.write("realgdp,m1,tbilrate\n")
    for row in macro.itertuples(index=False):
        f.write(",".join(repr(float(v)) for v in row) + "\n")

rng = np.random.default_rng(20240519)
n = 124
walk3 = 6 + np.cumsum(rng.normal(0, 0.4, n))
walk6 = 6.5 + np.cumsum(rng.normal(0, 0.4, n))
spread = np.zeros(n)
for t in range(1, n):
    spread[t] = 0.5 * spread[t - 1] + rng.normal(0, 0.2)
ar3 = np.zeros(n)
ar6 = np.zeros(n)
for t in range(1, n):
    ar3[t] = 0.4 * ar3[t - 1] + rng.normal(0, 0.4)
    ar6[t] = 0.3 * ar6[t - 1] + 0.2 * ar3[t - 1] + rng.normal(0, 0.4)
pairs = {
    "apart": (walk3, walk6),
    "together": (walk3, walk3 + 0.5 + spread),
    "stationary": (6 + ar3, 6.5 + ar6),
}
with open("rates_input.csv", "w") as f:
    f.write(",".join(f"{name}_r3,{name}_r6" for name in pairs) + "\n")
    for t in range(n):
        f.write(",".join(f"{round(a[t], 2)!r},{round(b[t], 2)!r}" for a, b in pairs.values()) + "\n")
