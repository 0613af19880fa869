# Writes one series or several as the suite's stored data set (INPUT1.RAN,
# INPUT2.RAN) and, when asked, one series as a one-column CSV file for the
# peer: the shared end of the benches' Python data generators.
import struct

MISSING = -99999.99


def write_series_data_set(folder, y, title, kind=(1, 1), periods=(1, 1), csv=None):
    """kind: (data type, first year); periods: (periods a year, first period)."""
    write_data_set(folder, [y], ["y"], title, kind, periods)
    if csv:
        with open(csv, "w") as f:
            f.write("y\n" + "\n".join(repr(float(v)) for v in y) + "\n")


def write_data_set(folder, columns, names, title, kind=(1, 1), periods=(1, 1)):
    """columns: one list of values a series, all of one length; names: theirs."""
    n = len(columns[0])
    with open(f"{folder}/INPUT1.RAN", "wb") as f:
        f.write(struct.pack("<hhd", kind[0], kind[1], MISSING) + struct.pack("<hhd", periods[0], periods[1], MISSING) +
                struct.pack("<hhd", n, len(columns), MISSING))
        for j, column in enumerate(columns):
            for t, v in enumerate(column):
                f.write(struct.pack("<hhd", t + 1, j + 1, float(v)))
    with open(f"{folder}/INPUT2.RAN", "wb") as f:
        for s in [title, "", "", *names]:
            f.write(s.ljust(500).encode())
