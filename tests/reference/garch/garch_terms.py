# The GARCH(1,1) log-likelihood with a constant mean under the program's
# pre-sample rule V(1) = (d + beta s^2)(1 + gamma), and the Newton polish on
# its exact gradient, shared by garch_growing_variance.py and
# garch_outlier.py. Imported from this folder; run alone it only defines
# them.
import numpy as np


def terms(p, y):
    """The log-likelihood's term of each observation at p = (mu, d, gamma, beta);
    y complex where p is a complex step."""
    mu, d, g, b = p
    e = y - mu
    s2 = np.mean(e * e)
    V = np.zeros(len(e), dtype=complex)
    V[0] = (d + b * s2) * (1 + g)
    for i in range(1, len(e)):
        V[i] = d + b * e[i - 1] ** 2 + g * V[i - 1]
    return -0.5 * e * e / V - 0.5 * np.log(V) - 0.5 * np.log(2 * np.pi)


def nll(p, y):
    """Minus the log-likelihood for the simplex, 1e300 outside the
    admissible region or where it is not finite."""
    if p[1] <= 0 or p[2] < 0 or p[3] < 0:
        return 1e300
    v = -np.sum(terms(p, y)).real
    return v if np.isfinite(v) else 1e300


def newton_polish(gradient, p, free, step, tolerance, iterations):
    """Newton steps in the parameters free from p on the exact gradient,
    whose Hessian is the gradient's central differences (step(j, p) for
    parameter j), until a step is at most tolerance of each free parameter
    or after iterations steps."""
    p = p.copy()
    for _ in range(iterations):
        g = gradient(p)[free]
        H = np.zeros((len(free), len(free)))
        for a, j in enumerate(free):
            h = step(j, p)
            up, dn = p.copy(), p.copy()
            up[j] += h
            dn[j] -= h
            H[:, a] = (gradient(up)[free] - gradient(dn)[free]) / (2 * h)
        s = np.linalg.solve(H, -g)
        p[free] += s
        if np.all(np.abs(s) <= tolerance * np.abs(p[free])):
            break
    return p
