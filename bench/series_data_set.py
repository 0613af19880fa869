# Writes one series as the suite's stored data set (INPUT1.RAN, INPUT2.RAN)
# and, when asked, as a one-column CSV file for the peer: the shared end of
# the benches' Python data generators.
import struct

MISSING = -99999.99


def write_series_data_set(folder, y, title, kind=(1, 1), periods=(1, 1), csv=None):
    """kind: (data type, first year); periods: (periods a year, first period)."""
    with open(f"{folder}/INPUT1.RAN", "wb") as f:
        f.write(struct.pack("<hhd", kind[0], kind[1], MISSING) + struct.pack("<hhd", periods[0], periods[1], MISSING) +
                struct.pack("<hhd", len(y), 1, MISSING))
        for t, v in enumerate(y):
            f.write(struct.pack("<hhd", t + 1, 1, float(v)))
    with open(f"{folder}/INPUT2.RAN", "wb") as f:
        for s in [title, "", "", "y"]:
            f.write(s.ljust(500).encode())
    if csv:
        with open(csv, "w") as f:
            f.write("y\n" + "\n".join(repr(float(v)) for v in y) + "\n")
