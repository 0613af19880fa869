#!/usr/bin/env python3
# Reference values of the matrix calculator's operations from NumPy
# (numpy.linalg: solve for the inverse, det, eigh for the symmetric eigen
# decomposition; products and traces with numpy's own routines).
# Run from this folder: python3 matrix_calculator.py (writes matrix_calculator.csv)
#
# Each line: case, quantity, i, j, value (i, j from 0). The quantity "A" or
# "B" gives the input (so the file holds what was computed from); then
# "inverse", "det", "trace", "AtA", "AAt", "square", "product" (A times B,
# where a B is given), "eigenvalue" (j = 0; largest first) and
# "eigenvector" (column j, its sign fixed so that its component of largest
# size is positive, since an eigenvector's sign is not determined).
import numpy as np

cases = {
    "spd3": np.array([[4.0, 1.0, 0.5], [1.0, 3.0, 0.25], [0.5, 0.25, 2.0]]),
    "general3": np.array([[2.0, -1.0, 0.0], [-3.5, 7.0, 1.25], [0.125, 4.0, -6.0]]),
    "hilbert4": np.array([[1.0 / (i + j + 1) for j in range(4)] for i in range(4)]),
    "tiny2": np.array([[1e-6, 2e-7], [2e-7, 3e-6]]),
    "large3": np.array([[1e12, 3e11, 0.0], [3e11, 2e12, 5e11], [0.0, 5e11, 4e12]]),
    "zero_pivot2": np.array([[0.0, 1.0], [1.0, -1.0]]),
}
partners = {"general3": np.array([[1.0, 2.0], [0.5, -1.5], [3.0, 0.25]])}

out = open("matrix_calculator.csv", "w", newline="\n")
w = out.write
w("# numpy %s\n" % np.__version__)


def put(case, quantity, M):
    M = np.atleast_2d(M)
    for i in range(M.shape[0]):
        for j in range(M.shape[1]):
            w("%s,%s,%d,%d,%r\n" % (case, quantity, i, j, float(M[i, j])))


for case, A in cases.items():
    n = A.shape[0]
    put(case, "A", A)
    put(case, "inverse", np.linalg.solve(A, np.eye(n)))
    put(case, "det", np.linalg.det(A))
    put(case, "trace", np.trace(A))
    put(case, "AtA", A.T @ A)
    put(case, "AAt", A @ A.T)
    put(case, "square", A @ A)
    if case in partners:
        B = partners[case]
        put(case, "B", B)
        put(case, "product", A @ B)
    if np.array_equal(A, A.T):
        values, vectors = np.linalg.eigh(A)
        order = np.argsort(-values, kind="stable")
        values, vectors = values[order], vectors[:, order]
        for j in range(n):
            if vectors[np.argmax(np.abs(vectors[:, j])), j] < 0:
                vectors[:, j] = -vectors[:, j]
        put(case, "eigenvalue", values.reshape(1, -1).T)
        put(case, "eigenvector", vectors)

out.close()
