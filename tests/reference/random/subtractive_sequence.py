#!/usr/bin/env python3
# Reference streams of the subtractive generator (the floating-point form of
# Knuth's lagged-Fibonacci generator with MBIG = 4000000, MSEED = 1618033),
# written from the documented steps alone (Python 3.11.7, standard library
# only). Run from this folder: python3 subtractive_sequence.py
#
# The table and the arithmetic are doubles, as Python's floats are (IEEE 754
# binary64, each operation rounded once, as in the C++ code); each output is
# mj / MBIG rounded to single precision (struct's 'f' rounds to nearest,
# ties to even). The seeds are single-precision values too (as UniformRandom
# makes them), written exactly. subtractive_sequence.csv: seed,index,value
# with index from 1 and value the exact single-precision number.
import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def subtractive(seed, count):
    MBIG, MSEED, MZ = 4000000.0, 1618033.0, 0.0
    FAC = 1.0 / MBIG
    ma = [0.0] * 56
    mj = MSEED - seed
    mj = mj - math.trunc(mj / MBIG) * MBIG
    ma[55] = mj
    mk = 1.0
    for i in range(1, 55):
        ii = (21 * i) % 55
        ma[ii] = mk
        mk = mj - mk
        if mk < MZ:
            mk += MBIG
        mj = ma[ii]
    for _ in range(4):
        for i in range(1, 56):
            ma[i] = ma[i] - ma[1 + ((i + 30) % 55)]
            if ma[i] < MZ:
                ma[i] += MBIG
    inext, inextp = 0, 31
    out = []
    for _ in range(count):
        inext += 1
        if inext == 56:
            inext = 1
        inextp += 1
        if inextp == 56:
            inextp = 1
        mj = ma[inext] - ma[inextp]
        if mj < MZ:
            mj += MBIG
        ma[inext] = mj
        out.append(f32(mj * FAC))
    return out


with open("subtractive_sequence.csv", "w") as f:
    f.write("seed,index,value\n")
    for seed, count in ((0.0, 60), (f32(123.456), 200), (f32(999.99), 60), (f32(0.001), 60), (1618033.0, 60),
                        (f32(500.25), 1000)):
        for k, v in enumerate(subtractive(seed, count), start=1):
            f.write("%r,%d,%r\n" % (seed, k, v))
