#!/usr/bin/env python3
# The data set of the model-selection benchmarks (bench/boxpick_vs_gretl.sh,
# bench/first_paint_chain.sh): 500 monthly observations of a series with
# ARMA errors, written as the suite's stored data set in DATA_FOLDER and,
# when CSV_FILE is given, as a CSV file for the peer.
#   bench/boxpick_data.py DATA_FOLDER [CSV_FILE]
import os, sys
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from series_data_set import write_series_data_set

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
write_series_data_set(folder, y, "Model selection benchmark", kind=(3, 1970), periods=(12, 1), csv=csv)
