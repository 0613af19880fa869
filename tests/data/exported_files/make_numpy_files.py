# Files as numpy's savetxt and pandas' to_csv write them, and a few as a
# spreadsheet or a careless program leaves them, for the import tests
# beside this script. Run from this folder: python3 make_numpy_files.py
# (written with numpy 1.24.2 and pandas 1.5.3).
import numpy as np
import pandas as pd

X = np.array([[1.5, 1.0, 2.0], [-2.25, 2.0, 4.0]])
# The default: blanks between the values, no names.
np.savetxt("numpy_blank_separated.txt", X)
# Names in a header line, which savetxt writes as a comment ("# x,y,z").
np.savetxt("numpy_commented_header.csv", X, delimiter=",", header="x,y,z")

# Values of every size a double holds, as pandas writes them (the shortest
# text that reads back to the same double).
extreme = pd.DataFrame({"x": [1.234e-30, 1e-300, 5e-324, 1e30, 1.7976931348623157e308, 0.1 + 0.2, -2.5e-320],
                        "y": [1.0, -1e-25, 2 ** 96, -1e200, 123456789012345680.0, 1 / 3, 2.2250738585072014e-308]})
extreme.to_csv("extreme_values.csv", index=False)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# A spreadsheet sheet whose cell A1 says "sep=;", saved with ";" between cells.
write("sep_line_padded_semicolon.csv", b"sep=;;\r\nx;y\r\n1,5;2\r\n3;4\r\n")
write("sep_line_padded_comma.csv", b"sep=,,\r\nx,y\r\n1.5,2\r\n3,4\r\n")
# One zero byte in an ASCII file: in a name, and in a value.
write("zero_byte_in_name.csv", b"x,y\x00\r\n1,2\r\n")
write("zero_byte_in_value.csv", b"x,y\r\n1,2\r\n3,4\x00\r\n")
write("zero_byte_in_value.txt", b"2 0\r\nx\r\ny\r\n1 2\r\n3 4\x00\r\n")
# Thousands grouped by dots, no decimal comma anywhere.
write("thousands_dots_no_decimal_comma.csv", b"x;y\r\n1.234;2\r\n12.000;4\r\n567;8\r\n")
# Names that differ only in case, in UTF-8; the capital of "\u00df" is "SS".
write("names_differing_in_case.csv",
      "income,INCOME,\u00e4rger,\u00c4RGER,Gr\u00f6\u00dfe,GR\u00d6SSE,Stra\u00dfe,STRASSE\r\n1,2,3,4,5,6,7,8\r\n"
      .encode("utf-8"))
# A sheet whose cell A1 says "sep=|", saved with "|" between cells.
write("sep_line_doubled_pipe.csv", b"sep=||\r\nx|y\r\n1.5|2\r\n")
# A spreadsheet's first name that begins with "# ", above values as a
# spreadsheet writes them.
write("hash_in_first_name.csv", b"# kids,income\r\n2,1500.5\r\n0,980\r\n")
