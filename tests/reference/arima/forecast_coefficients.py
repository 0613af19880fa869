# One-step forecast coefficients of seasonal ARMA error models by
# statsmodels' arma2ar, for the forecast-coefficient tests. Run from the
# repository root or this folder:
#   /usr/bin/python3 tests/reference/arima/forecast_coefficients.py
# statsmodels 0.13.5, numpy 1.24.2. Writes forecast_coefficients.csv: one
# column per case, a(0), a(1), ... (a(j) = -arma2ar[j + 1]).
import os
import numpy as np
from statsmodels.tsa.arima_process import arma2ar

here = os.path.dirname(os.path.abspath(__file__))
count = 40

def poly(coefs, lags, step):
    p = np.zeros(max([0] + [l * step for l in lags]) + 1)
    p[0] = 1.0
    for c, l in zip(coefs, lags):
        p[l * step] -= c
    return p

def coefficients(s, ar=(), arl=(), sar=(), sarl=(), ma=(), mal=(), sma=(), smal=()):
    a = np.convolve(poly(ar, arl, 1), poly(sar, sarl, s))
    m = np.convolve(poly(ma, mal, 1), poly(sma, smal, s))
    return -arma2ar(a, m, lags=count + 1)[1:]

cases = {
    "arma11": coefficients(1, ar=(0.6,), arl=(1,), ma=(-0.3,), mal=(1,)),
    "airline_s12": coefficients(12, ma=(0.4,), mal=(1,), sma=(0.6,), smal=(1,)),
    "full_s4": coefficients(4, ar=(0.5, -0.2), arl=(1, 3), sar=(0.3,), sarl=(1,), ma=(0.25,), mal=(2,),
                            sma=(-0.4,), smal=(1,)),
}
names = list(cases)
np.savetxt(os.path.join(here, "forecast_coefficients.csv"), np.column_stack([cases[k] for k in names]),
           fmt="%.17g", delimiter=",", header=",".join(names), comments="")
