# The kernel benches' data set: 5,000 draws of x uniform on [-2, 2] and
# y = sin(2x) + x/2 + 0.3 e, written as the suite's stored data set (x, y)
# and as a CSV file for the peer, both from the same doubles.
#   python3 bench/kernel5000_data.py DATA_FOLDER CSV_FILE
import sys

import numpy as np

sys.path.insert(0, "bench")
from series_data_set import write_data_set  # noqa: E402

rng = np.random.default_rng(109)
n = 5000
x = rng.uniform(-2, 2, n)
y = np.sin(2 * x) + 0.5 * x + 0.3 * rng.standard_normal(n)
write_data_set(sys.argv[1], [x, y], ["x", "y"], "kernel benchmark", kind=(0, 1))
with open(sys.argv[2], "w") as f:
    f.write("x,y\n" + "".join(f"{a!r},{b!r}\n" for a, b in zip(x, y)))
