#!/usr/bin/env python3
# Reference drawings of RECODE's random variates from one uniform stream:
# the subtractive generator's stream of seed 500.25 as
# ../random/subtractive_sequence.csv records it, turned into standard normal
# drawings by the polar method, written from the documented steps alone
# (Python 3, standard library only). Run from this folder:
# python3 random_variates.py
#
# Each accepted pair (x1, x2) = (2u1 - 1, 2u2 - 1) with 0 < s = x1^2 + x2^2
# <= 1 gives x2 f first and x1 f next, f = sqrt(-2 ln(s) / s), in double
# precision; every drawing is then rounded to single precision (struct's
# 'f'). random_variates.csv: index,uniform,normal with index from 1, the
# uniform drawing being the stream's value itself.
import csv
import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


stream = []
with open("../random/subtractive_sequence.csv") as f:
    for row in csv.DictReader(f):
        if float(row["seed"]) == f32(500.25):
            stream.append(float(row["value"]))

count = 200
normals = []
u = iter(stream)
while len(normals) < count:
    x1 = 2.0 * next(u) - 1.0
    x2 = 2.0 * next(u) - 1.0
    s = x1 * x1 + x2 * x2
    if s <= 0.0 or s > 1.0:
        continue
    fac = math.sqrt(-2.0 * math.log(s) / s)
    normals += [f32(x2 * fac), f32(x1 * fac)]

with open("random_variates.csv", "w") as f:
    f.write("index,uniform,normal\n")
    for k in range(count):
        f.write("%d,%r,%r\n" % (k + 1, stream[k], normals[k]))
