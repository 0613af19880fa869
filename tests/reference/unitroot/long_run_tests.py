"""References for the Phillips-Perron Z(alpha) statistics and the
Cauchy-type stationarity tests, re-implemented in plain numpy from their
formulas, on the two series of unitroot_series.csv (1 annual, 2 quarterly).

  long_run_tests.csv  rows series,type,m,item,value:
    type 1-3, items z and alpha: Phillips' test (no deterministic term) and
      the Phillips-Perron tests with a constant and with a constant and t:
      the least-squares regression of y(t) on y(t-1) and those terms,
      t = 2..n, T = n - 1, L the Bartlett long-run sum of its residuals
      (weights 1 - j/(m+1)), and Z = T(alpha - 1) minus the correction
      (L/T - SSR/T) / (2 sum y(t-1)^2 / T^2), (L/T - SSR/T) / (2 V/T) with V
      the variance of y(t-1), or (L/T - SSR/T) / (24 det(X'X/T) / T^3)
    type 4, items T1..T4: the Cauchy-type stationarity tests 1-4
    type 5, items T5, T6 (m = 0): the trend stationarity tests 5 and 6

Run from this folder: /usr/bin/python3 long_run_tests.py (numpy only).
"""
import numpy as np


def series():
    rows = np.loadtxt("unitroot_series.csv", delimiter=",", skiprows=1)
    return {int(s): rows[rows[:, 0] == s, 1] for s in (1, 2)}


def f32(v):
    return float(np.float32(v))


def long_run(e, m):
    n = len(e)
    L = float(e @ e)
    for j in range(1, m + 1):
        if j < n:
            L += 2 * (1 - j / (m + 1)) * float(e[j:] @ e[:-j])
    return L


def phillips_perron(y, kind, m):
    n = len(y)
    T = n - 1
    cols = [y[:-1]]
    if kind >= 2:
        cols.append(np.ones(T))
    if kind == 3:
        cols.append(np.arange(2, n + 1, dtype=float))
    X = np.column_stack(cols)
    b, *_ = np.linalg.lstsq(X, y[1:], rcond=None)
    u = y[1:] - X @ b
    ssr = float(u @ u)
    L = long_run(u, m)
    alpha = b[0]
    if kind == 1:
        den = float(y[:-1] @ y[:-1]) / T**2
        z = T * (alpha - 1) - 0.5 * (L / T - ssr / T) / den
    elif kind == 2:
        V = np.mean((y[:-1] - y[:-1].mean()) ** 2)
        z = T * (alpha - 1) - 0.5 * (L / T - ssr / T) / (V / T)
    else:
        det = np.linalg.det(X.T @ X / T)
        z = T * (alpha - 1) - (L / T - ssr / T) / (24 * det / T**3)
    return z, alpha


def first_half(n):
    h = int(round(n / 2))  # Python rounds halves to even
    return h if h > 0 else 1


def cauchy_level(y, m):
    n = len(y)
    S1 = y[:-1].sum()
    S2 = float(y[1:] @ y[:-1])
    S3 = float(y[:-1] @ y[:-1])
    lag_mean = S1 / (n - 1)
    mean1 = (S1 + y[-1] - y[0]) / (n - 1)
    a = (S2 / (n - 1) - mean1 * lag_mean) / (S3 / (n - 1) - lag_mean**2)
    a32 = f32(a)
    c = mean1 - a * lag_mean
    u = y[1:] - c - a * y[:-1]
    ssr = float(u @ u)
    s0 = f32(ssr / (n - 1))
    snw = f32(long_run(u, m) / (n - 1))
    t = np.arange(1, n + 1, dtype=float)
    ybar = y.mean()
    b = ((t - t.mean()) @ (y - ybar)) / ((t - t.mean()) @ (t - t.mean()))
    B = b * np.sqrt(((n + 1) ** 3 - 3 * (n + 1) ** 2 + 2 * (n + 1)) / 12)
    h = first_half(n)
    D = (ybar - y[:h].mean()) * 1.0 * np.sqrt(n)
    x = -(n**2) * (a32 - 1) ** 4
    omega = 1 - (np.exp(x) if x > -1e10 else 0.0)
    N = 2 * B - np.sqrt(3) * D
    d = [D * (1 - omega) / n + D * omega, N * (1 - omega) / n + D * omega,
         D / (D * D / (n * s0) + 1), D / (D * D / (n * snw) + 1)]
    return [abs(f32(N / di)) for di in d]


def cauchy_trend(y):
    n = len(y)
    t = np.arange(1, n + 1, dtype=float)

    def ratio(x, N, D):
        s2 = float(np.sum(np.diff(x) ** 2)) / (n - 1)
        return abs(N / (D / (D * D / (n * s2) + 1)))

    # Test 5: linear detrending, the first-half mean, and the t^2 coefficient.
    X1 = np.column_stack([np.ones(n), t])
    x = y - X1 @ np.linalg.lstsq(X1, y, rcond=None)[0]
    h = first_half(n)
    D0 = x[:h].mean() * np.sqrt(n)
    X2 = np.column_stack([np.ones(n), t, t * t])
    c2 = np.linalg.lstsq(X2, y, rcond=None)[0][2]
    T5 = ratio(x, n**2.5 * c2 / (6 * np.sqrt(5)), np.sqrt(n) * D0 / 0.5)
    # Test 6: an orthonormal basis of the polynomials of degree 0 to 3 in
    # t/n by QR: the same basis up to the sign of each column, and a sign of
    # c(2) or c(3) changes only the sign of N/d.
    Q, _ = np.linalg.qr(np.column_stack([(t / n) ** k for k in range(4)]))
    c = Q.T @ y
    x6 = y - Q @ c
    T6 = ratio(x6, c[2], c[3])
    return T5, T6


def main():
    out = ["series,type,m,item,value"]
    for s, y in series().items():
        for m in (0, 4):
            for kind in (1, 2, 3):
                z, alpha = phillips_perron(y, kind, m)
                out.append(f"{s},{kind},{m},z,{z!r}")
                out.append(f"{s},{kind},{m},alpha,{alpha!r}")
            for i, v in enumerate(cauchy_level(y, m), 1):
                out.append(f"{s},4,{m},T{i},{v!r}")
        T5, T6 = cauchy_trend(y)
        out.append(f"{s},5,0,T5,{T5!r}")
        out.append(f"{s},5,0,T6,{T6!r}")
    with open("long_run_tests.csv", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
