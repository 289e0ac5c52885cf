#!/usr/bin/env python3
"""Prints the tables and polynomial coefficients of shading/GammaPower.cpp.

Run by hand when the method changes; the build never runs it. Needs mpmath
(Debian: python3-mpmath). Every constant is worked out at 200 bits and rounded
once to the nearest double (invc to the nearest float, see below); a pair of
doubles (hi, lo) is the constant to 106 bits: hi the nearest double, lo the
nearest double to what is left. The error bounds printed beside the
polynomials are measured on the rounded coefficients, at 20001 points of the
interval.
"""
import struct

import mpmath as mp

mp.mp.prec = 200

LOG2_INDEX_BITS = 8  # 256 sub-intervals of the reduced mantissa
# 0.7060546875, half a sub-interval off the index boundaries, so that 1 lies
# inside its sub-interval: reduced mantissas lie in [0.7060546875, 1.412109375).
LOG2_OFFSET = 0x3F34C000
LOG2_DEGREE = 4  # fast path: log2(1 + r) = r * P(r), P of degree 4
LOG2_TAYLOR_TERMS = 12  # accurate path: log2(1 + r) to 2^-106 relative
EXP2_INDEX_BITS = 8  # 256 steps of 1/256
EXP2_DEGREE = 2  # 2^f = 1 + f * Q(f), Q of degree 2


def float_of_bits(bits):
    return mp.mpf(struct.unpack("<f", struct.pack("<I", bits))[0])


def nearest_float(x):
    return mp.mpf(struct.unpack("<f", struct.pack("<f", float(x)))[0])


def bits_literal(bits):
    """A 64-bit constant as the C++ of the plug-in writes it, from its halves."""
    return "QUILTRA_UINT64(0x%08X, 0x%08X)" % (bits >> 32, bits & 0xFFFFFFFF)


def double_bits(x):
    """The bits of the double nearest x: the plug-in keeps doubles as their
    bits, its compilers having no hexadecimal floating constants."""
    return bits_literal(struct.unpack("<Q", struct.pack("<d", float(x)))[0])


def bits_pair(x):
    hi = mp.mpf(float(x))
    return "{%s, %s}" % (double_bits(hi), double_bits(x - hi))


def fit(g, lo, hi, terms):
    """Near-minimax (Chebyshev interpolation) coefficients of g, highest first, as doubles."""
    return [mp.mpf(float(c)) for c in mp.chebyfit(g, [lo, hi], terms)]


def worst_error(approx, exact, lo, hi, relative_to, samples=20000):
    worst = mp.mpf(0)
    for k in range(samples + 1):
        t = lo + (hi - lo) * k / samples
        if t == 0:
            continue
        worst = max(worst, abs(approx(t) - exact(t)) / abs(relative_to(t)))
    return worst


def log2_table():
    step = 1 << (23 - LOG2_INDEX_BITS)
    entries, r_lo, r_hi = [], mp.mpf(0), mp.mpf(0)
    for i in range(1 << LOG2_INDEX_BITS):
        lo = float_of_bits(LOG2_OFFSET + i * step)
        hi = float_of_bits(LOG2_OFFSET + (i + 1) * step - 1)
        # A float invc makes z * invc exact in double for every z of up to
        # 29 bits. The sub-interval holding 1 takes invc = 1, so that log2
        # of a power of two comes out exact.
        invc = mp.mpf(1) if lo <= 1 <= hi else nearest_float(2 / (lo + hi))
        entries.append((invc, -mp.log(invc, 2)))
        r_lo, r_hi = min(r_lo, lo * invc - 1), max(r_hi, hi * invc - 1)
    return entries, r_lo, r_hi


def main():
    entries, r_lo, r_hi = log2_table()
    log2_over_r = lambda r: mp.log(1 + r, 2) / r if r != 0 else 1 / mp.log(2)
    a = fit(log2_over_r, r_lo, r_hi, LOG2_DEGREE + 1)
    log_err = worst_error(
        lambda r: r * mp.polyval(a, r),
        lambda r: mp.log(1 + r, 2),
        r_lo,
        r_hi,
        lambda r: mp.log(1 + r, 2),
    )
    print("// log2 table: {invc, log2(1 / invc)}")
    for invc, logc in entries:
        print("    {%s, %s}," % (double_bits(invc), double_bits(logc)))
    print("// log2(1 / invc) less its nearest double, the rest to 106 bits:")
    for invc, logc in entries:
        print("    %s," % double_bits(logc - mp.mpf(float(logc))))
    r_max = max(-r_lo, r_hi)
    print("// r in [%s, %s], |r| < 2^%.3f; relative error of r * P(r): %.3g (2^%.1f)"
          % (mp.nstr(r_lo, 8), mp.nstr(r_hi, 8), float(mp.log(r_max, 2)), float(log_err),
             float(mp.log(log_err, 2))))
    print("// log2(1 + r) / r, constant term first:")
    for c in reversed(a):
        print("    %s," % double_bits(c))

    # The series log2(1 + r) = sum of (-1)^(n+1) r^n / (n ln 2); the first
    # term left out bounds the error of the alternating tail.
    print("// log2(1 + r) / r to %d terms, as pairs, constant term first:" % LOG2_TAYLOR_TERMS)
    for n in range(1, LOG2_TAYLOR_TERMS + 1):
        print("    %s," % bits_pair((-1) ** (n + 1) / (n * mp.log(2))))
    tail = r_max ** LOG2_TAYLOR_TERMS / (LOG2_TAYLOR_TERMS + 1)
    print("// tail relative to log2(1 + r): below 2^%.1f" % float(mp.log(tail, 2)))

    steps = 1 << EXP2_INDEX_BITS
    half = mp.mpf(1) / (2 * steps)
    # Each entry's bits less j << (52 - EXP2_INDEX_BITS): adding n shifted
    # that far, index bits and all, puts the whole part of n / steps into
    # the exponent.
    print("// exp2 table: the bits of 2^(j / %d) less j << %d" % (steps, 52 - EXP2_INDEX_BITS))
    for j in range(steps):
        bits = struct.unpack("<Q", struct.pack("<d", float(mp.power(2, mp.mpf(j) / steps))))[0]
        print("    %s," % bits_literal(bits - (j << (52 - EXP2_INDEX_BITS))))
    exp2m1_over_f = lambda f: (mp.power(2, f) - 1) / f if f != 0 else mp.log(2)
    b = fit(exp2m1_over_f, -half, half, EXP2_DEGREE + 1)
    exp_err = worst_error(
        lambda f: 1 + f * mp.polyval(b, f),
        lambda f: mp.power(2, f),
        -half,
        half,
        lambda f: mp.power(2, f),
    )
    print("// f in [-1/%d, 1/%d]; relative error of 1 + f * Q(f): %.3g (2^%.1f)"
          % (2 * steps, 2 * steps, float(exp_err), float(mp.log(exp_err, 2))))
    print("// (2^f - 1) / f, constant term first:")
    for c in reversed(b):
        print("    %s," % double_bits(c))


if __name__ == "__main__":
    main()
