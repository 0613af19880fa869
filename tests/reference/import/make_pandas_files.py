# Files as pandas' to_csv writes them, as a product of its options, and what
# pandas' read_csv reads back from each (pandas_readings.txt), for the
# import's exported-files table (tests/data/exported_product_test.cpp). Run
# from this folder with the system's Python: python3 make_pandas_files.py
# (written with pandas 1.5.3).
#
# The factors: index on and off, na_rep "" and "NA", decimal "." and ",",
# sep "," ";" and tab, quoting minimal, all and nonnumeric, encoding utf-8,
# utf-8-sig and utf-16, lineterminator LF and CR LF, a missing value at
# none, the first record's last field, its middle, a later record's last
# field, or a whole last column, and names in Latin or in CJK letters. The
# whole product is 4320 files: the table holds a covering design instead,
# every pair of levels of any two factors in at least one file (chosen
# greedily, the same each run), and beside it the cells that showed faults.
#
# Cells that cannot occur: decimal "," with sep "," under quoting
# nonnumeric (pandas writes 1,5 unquoted between commas, which read_csv
# splits wrongly); none else: the script checks that read_csv reads every
# file it keeps as the frame written, and stops otherwise.
#
# Beside them, frames whose index is not the default one (the records'
# numbers from 0): words, dates, and the numbers of the rows a part of a
# frame keeps, each with the separators of either desktop.
#
# Each file is read back with read_csv(sep, decimal, encoding) as written.
# The index's column, which has no name in the header, is read as the
# frame's index (index_col=0) where it holds the records' numbers, words or
# dates: the import leaves such row names out. An index of other numbers
# is read as a column of its own ("Unnamed: 0"), named "?" here, as the
# import names a column without a name: nothing in the file tells it from
# a variable that has no name.
import csv
import itertools
import math
import os

import numpy as np
import pandas as pd
from covering import pairwise_covering

FACTORS = {
    "index": [True, False],
    "na_rep": ["", "NA"],
    "decimal": [".", ","],
    "sep": [",", ";", "\t"],
    "quoting": ["minimal", "all", "nonnumeric"],
    "encoding": ["utf-8", "utf-8-sig", "utf-16"],
    "lineterminator": ["\n", "\r\n"],
    "missing": ["none", "first_last", "first_middle", "later_last", "last_column"],
    "names": ["latin", "cjk"],
}
QUOTING = {"minimal": csv.QUOTE_MINIMAL, "all": csv.QUOTE_ALL, "nonnumeric": csv.QUOTE_NONNUMERIC}
SEP_NAME = {",": "comma", ";": "semicolon", "\t": "tab"}


def possible(cell):
    return not (cell["decimal"] == "," and cell["sep"] == "," and cell["quoting"] == "nonnumeric")


names = list(FACTORS)
valid = [dict(zip(names, levels)) for levels in itertools.product(*FACTORS.values())]
valid = [c for c in valid if possible(c)]
cells = pairwise_covering(valid, names)

# The cells that showed faults: the index beside a missing last value,
# decimal commas in quotes between commas.
base = dict(index=True, na_rep="", decimal=".", sep=",", quoting="minimal", encoding="utf-8", lineterminator="\n",
            missing="first_last", names="latin")
for change in [{}, {"missing": "last_column"}, {"decimal": ","}, {"decimal": ",", "index": False},
               {"decimal": ",", "index": False, "quoting": "all"}]:
    cells.append({**base, **change})
for kind in ["words", "dates", "part"]:
    for change in [{}, {"sep": ";", "decimal": ","}, {"quoting": "all"}]:
        cells.append({**base, "missing": "none", "index_kind": kind, **change})


def frame(cell):
    d = pd.DataFrame({"a": [1.5, -2.25, 3, 4.125], "b": [10, 0.5, -7.75, 100], "c": [0.1, 2, 1e-3, 12345.678]})
    d.columns = ["Gr\u00f6\u00dfe", "Ma\u00df", "Z\u00e4hler"] if cell["names"] == "latin" else [
        "\u4fa1\u683c", "\u6570\u91cf", "\u91cd\u91cf"]
    at = {"first_last": [(0, 2)], "first_middle": [(0, 1)], "later_last": [(2, 2)],
          "last_column": [(t, 2) for t in range(4)]}.get(cell["missing"], [])
    for t, j in at:
        d.iat[t, j] = np.nan
    kind = cell.get("index_kind", "numbers")
    if kind == "words":
        d.index = ["Mazda RX4", "Datsun 710", "Hornet \"4\" Drive", "Valiant"]
    elif kind == "dates":
        d.index = pd.date_range("2020-01-01", periods=4, freq="D")
    elif kind == "part":
        d.index = [2, 5, 7, 9]
    return d


# The index's column read as the frame's index, as the import leaves it out.
def index_left_out(cell):
    return cell["index"] and cell.get("index_kind", "numbers") != "part"


def number(v):
    return "NA" if isinstance(v, float) and math.isnan(v) else repr(float(v))


os.makedirs("files", exist_ok=True)
out = ["# What pandas' read_csv reads back from each file (make_pandas_files.py, pandas 1.5.3)."]
for i, cell in enumerate(cells, 1):
    d = frame(cell)
    name = "pandas%02d_%s_na%s_dec%s_%s_%s_%s_%s_%s_%s.csv" % (
        i, {"numbers": "", "words": "word", "dates": "date", "part": "part"}[cell.get("index_kind", "numbers")] +
        ("index" if cell["index"] else "noindex"), "empty" if cell["na_rep"] == "" else "NA",
        "point" if cell["decimal"] == "." else "comma", SEP_NAME[cell["sep"]], cell["quoting"],
        cell["encoding"].replace("-", ""), "crlf" if cell["lineterminator"] == "\r\n" else "lf", cell["missing"],
        cell["names"])
    path = os.path.join("files", name)
    d.to_csv(path, index=cell["index"], na_rep=cell["na_rep"], decimal=cell["decimal"], sep=cell["sep"],
             quoting=QUOTING[cell["quoting"]], encoding=cell["encoding"], lineterminator=cell["lineterminator"])
    back = pd.read_csv(path, sep=cell["sep"], decimal=cell["decimal"], encoding=cell["encoding"],
                       index_col=0 if index_left_out(cell) else None)
    kept = back.drop(columns=["Unnamed: 0"]) if cell["index"] and not index_left_out(cell) else back
    if list(kept.columns) != list(d.columns) or not np.array_equal(kept.to_numpy(float), d.to_numpy(float),
                                                                   equal_nan=True):
        raise SystemExit("read_csv does not read %s as written" % name)
    back.columns = ["?" if c == "Unnamed: 0" else c for c in back.columns]
    encoding = {"utf-8": "UTF-8", "utf-8-sig": "UTF-8", "utf-16": "UTF-16"}[cell["encoding"]]
    # A file that writes "NA" for a missing value holds a text among the
    # numbers, which the import refuses, naming it.
    holds = "na_marks" if cell["na_rep"] == "NA" and cell["missing"] != "none" else "values"
    out.append("\t".join(["file", name, encoding, SEP_NAME[cell["sep"]], holds]))
    out.append("\t".join(["names"] + list(back.columns)))
    for row in back.itertuples(index=False):
        out.append("\t".join(["row"] + [number(v) for v in row]))
with open("pandas_readings.txt", "w", encoding="utf-8", newline="\n") as f:
    f.write("\n".join(out) + "\n")
print(len(cells), "files")
