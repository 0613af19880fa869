# References of the ARIMA generator, made with numpy alone. Run from the
# repository root or this folder:
#   /usr/bin/python3 tests/reference/generator/arima_generator.py
# numpy 1.24.2. Writes
#   lag_factor_roots.csv: the roots in L of linear factors 1 - cL and
#     quadratic factors 1 - 2cL + dL^2 by numpy.roots (the larger real part
#     first), and each root's kind by its modulus (within 1e-9 of 1 a unit
#     root) and its imaginary part;
#   arima_simulation_input.csv: the errors u(-1), ..., u(2n) of one draw;
#   arima_simulation.csv: the series y(1..n) of several processes filtered
#     from those errors (one column a case, named as in the test), written
#     here from the process definition: each MA factor as a weighted sum of
#     its input, each AR factor and (1-L)^r as one recursion each, every
#     pass over t = 1..2n from the raw u(-1) and u(0).
import os
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(20261220)


def kind(root):
    modulus = abs(root)
    if abs(modulus - 1.0) < 1e-9:
        size = "unit"
    elif modulus < 1.0:
        size = "explosive"
    else:
        size = "stable"
    shape = "complex" if abs(root.imag) > 1e-12 * max(1.0, modulus) else "real"
    return size, shape


rows = []
linear = [0.5, 1.0, -1.0, 2.0, -0.3, 0.999, 1.25, -4.0] + list(rng.uniform(-3, 3, 6))
for c in linear:
    (root,) = np.roots([-c, 1.0])
    size, shape = kind(complex(root))
    rows.append(("linear", c, 0.0, complex(root).real, 0.0, 0.0, 0.0, size, shape, "", ""))
# The unit roots among these are exact in binary arithmetic too, as the
# generator names only an exact unit root one.
quadratic = [(1.0, 1.0), (0.0, 0.25), (0.0, 1.0), (0.5, 0.25), (1.5, 2.0), (-0.7, 0.9), (0.25, -0.5),
             (2.0, 3.5), (-1.1, 1.3), (0.80901700258255, 1.0)]
quadratic += [tuple(v) for v in rng.uniform(-2, 2, (8, 2))]
for c, d in quadratic:
    r = sorted(np.roots([d, -2.0 * c, 1.0]), key=lambda z: (-z.real, -z.imag))
    rows.append(("quadratic", c, d, r[0].real, r[0].imag, r[1].real, r[1].imag) + kind(r[0]) + kind(r[1]))
with open(os.path.join(here, "lag_factor_roots.csv"), "w") as f:
    f.write("factor,c,d,re1,im1,re2,im2,kind1,shape1,kind2,shape2\n")
    for row in rows:
        f.write("%s,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%s,%s,%s,%s\n" % row)


def factors(coefs):
    out = []
    for i in range(0, len(coefs) - 1, 2):
        out.append(np.array([1.0, -2.0 * coefs[i], coefs[i + 1]]))
    if len(coefs) % 2:
        out.append(np.array([1.0, -coefs[-1]]))
    return out


def simulate(u, n, r, a, b):
    x = u.copy()  # x[0] is t = -1
    for f in factors(b):
        w = x.copy()
        for t in range(2, 2 * n + 2):
            w[t] = sum(f[j] * x[t - j] for j in range(len(f)))
        x = w
    recursions = factors(a) + {0: [], 1: [np.array([1.0, -1.0])], 2: [np.array([1.0, -2.0, 1.0])]}[r]
    for f in recursions:
        w = x.copy()
        w[0], w[1] = u[0], u[1]
        for t in range(2, 2 * n + 2):
            w[t] = x[t] - sum(f[j] * w[t - j] for j in range(1, len(f)))
        x = w
    return x[n + 2:]


n = 30
u = rng.standard_normal(2 * n + 2)
np.savetxt(os.path.join(here, "arima_simulation_input.csv"), u, fmt="%.17g", header="u", comments="")
cases = {
    "arma_2_1": (0, [0.6, 0.5], [0.4]),
    "arima_3_1_2": (1, [0.5, 0.3, -0.6], [0.2, 0.5]),
    "arma_5_5": (0, [0.4, 0.6, -0.2, 0.3, 0.7], [0.1, 0.2, -0.3, 0.4, 0.5]),
    "arima_1_2_0": (2, [0.8], []),
    "arma_4_3": (0, [0.9, 0.9, -0.5, 0.5], [0.3, 0.25, -0.8]),
}
columns = [simulate(u, n, *case) for case in cases.values()]
with open(os.path.join(here, "arima_simulation.csv"), "w") as f:
    f.write(",".join(cases) + "\n")
    for t in range(n):
        f.write(",".join("%.17g" % col[t] for col in columns) + "\n")
