# Conditional ARMA residuals by scipy.signal.lfilter (zero pre-sample values)
# for the filter tests. Run from the repository root or this folder:
#   /usr/bin/python3 tests/reference/arima/arma_filter.py
# numpy 1.24.2, scipy 1.10.1. Writes arma_filter_input.csv (the series u)
# and arma_filter.csv (one column per case, named as in the test).
import os
import numpy as np
from scipy.signal import lfilter

here = os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(20261218)
n = 60
u = rng.standard_normal(n)

def poly(coefs, lags, step):
    p = np.zeros(max([0] + [l * step for l in lags]) + 1)
    p[0] = 1.0
    for c, l in zip(coefs, lags):
        p[l * step] -= c
    return p

def residuals(s, ar=(), arl=(), sar=(), sarl=(), ma=(), mal=(), sma=(), smal=()):
    a = np.convolve(poly(ar, arl, 1), poly(sar, sarl, s))
    m = np.convolve(poly(ma, mal, 1), poly(sma, smal, s))
    return lfilter(a, m, u)

cases = {
    # subset AR (lags 1 and 3) with a seasonal AR at s = 4
    "ar13_sar1_s4": residuals(4, ar=(0.5, -0.2), arl=(1, 3), sar=(0.3,), sarl=(1,)),
    # the airline-type model: MA 1 and seasonal MA 1 at s = 12
    "ma1_sma1_s12": residuals(12, ma=(0.4,), mal=(1,), sma=(0.6,), smal=(1,)),
    # all four groups, subset lags, s = 4
    "full_s4": residuals(4, ar=(0.6, 0.1), arl=(1, 2), sar=(-0.25,), sarl=(2,), ma=(-0.3, 0.2), mal=(1, 5),
                         sma=(0.5,), smal=(1,)),
    # ARMA(1,1)
    "arma11": residuals(1, ar=(0.7,), arl=(1,), ma=(-0.4,), mal=(1,)),
}
np.savetxt(os.path.join(here, "arma_filter_input.csv"), u, fmt="%.17g", header="u", comments="")
names = list(cases)
np.savetxt(os.path.join(here, "arma_filter.csv"), np.column_stack([cases[k] for k in names]), fmt="%.17g",
           delimiter=",", header=",".join(names), comments="")
