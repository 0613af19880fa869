#!/usr/bin/env python3
# The data set of the model-selection benchmarks (bench/boxpick_vs_gretl.sh,
# bench/first_paint_chain.sh): 500 monthly observations of a series with
# ARMA errors, written as the suite's stored data set in DATA_FOLDER and,
# when CSV_FILE is given, as a CSV file for the peer.
#   bench/boxpick_data.py DATA_FOLDER [CSV_FILE]
import struct, sys
import numpy as np
folder = sys.argv[1]
csv = sys.argv[2] if len(sys.argv) > 2 else None
rng = np.random.default_rng(500)
n = 500
e = rng.standard_normal(n + 13)
w = e[13:] - 0.3 * e[12:-1] + 0.4 * e[1:n + 1]
u = np.zeros(n)
for t in range(n):
    u[t] = w[t] + (0.5 * u[t - 1] if t >= 1 else 0)
y = 10 + u
code = -99999.99
with open(f"{folder}/INPUT1.RAN", "wb") as f:
    f.write(struct.pack("<hhd", 3, 1970, code) + struct.pack("<hhd", 12, 1, code) + struct.pack("<hhd", n, 1, code))
    for t in range(n):
        f.write(struct.pack("<hhd", t + 1, 1, float(y[t])))
with open(f"{folder}/INPUT2.RAN", "wb") as f:
    for s in ["Model selection benchmark", "", "", "y"]:
        f.write(s.ljust(500).encode())
if csv:
    with open(csv, "w") as f:
        f.write("y\n" + "\n".join(repr(float(v)) for v in y) + "\n")
