#!/usr/bin/env python3
"""Writes a stationary VAR(1) of three series g, c, i with n observations
from a fixed seed, as the suite's data set (quarterly from 1950:2) in the
given data folder and as a CSV file (17 digits) for the peer.
  var_data.py N DATA_FOLDER CSV"""
import random
import sys

sys.path.insert(0, "bench")
from series_data_set import write_data_set  # noqa: E402

n, folder, csv = int(sys.argv[1]), sys.argv[2], sys.argv[3]
rng = random.Random(20261228)
A = [[0.3, 0.1, 0.0], [0.2, 0.4, 0.1], [0.0, 0.1, 0.5]]
z = [0.0, 0.0, 0.0]
rows = []
for _ in range(n):
    e = [rng.gauss(0, 1) for _ in range(3)]
    z = [sum(A[r][k] * z[k] for k in range(3)) + e[r] + 0.5 * e[0] * (r > 0) for r in range(3)]
    rows.append(z)
write_data_set(folder, [[r[j] for r in rows] for j in range(3)], ["g", "c", "i"], "Generated VAR(1)",
               kind=(2, 1950), periods=(4, 2))
with open(csv, "w") as f:
    f.write("g,c,i\n")
    for r in rows:
        f.write(",".join(f"{v:.17g}" for v in r) + "\n")
