#include "shading/GammaPower.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include <emmintrin.h>

// The power is 2^(p * log2(x)), worked out in double precision from additions,
// multiplications and moves of bits alone (every build rounds these alike),
// and rounded once to float. The runtimes' power functions differ in their
// last bits; this one gives the nearest float to the exact power, ties to
// even, on every build.
//
// Fast path. log2: x = 2^k * z with z in [0.7060546875, 1.412109375); the
// top eight bits of z's mantissa pick one of 256 sub-intervals and with it a
// float invc near the inverse of the sub-interval's centre, so that
// r = z * invc - 1 is exact in double with |r| < 2^-8.99, and
// log2(x) = k + log2(1 / invc) + log2(1 + r), the last r times a degree 4
// polynomial (relative error 2^-51.5). The sub-interval around 1 has
// invc = 1 and log2(1 / invc) = 0: log2 of a power of two comes out exact.
// exp2: y = n / 256 + f with n whole and |f| <= 1/512, exactly; 2^(n / 256)
// is a table entry 2^(j / 256) with the rest of n added to its exponent
// bits, 2^f = 1 + f * Q(f) with Q of degree 2 (relative error 2^-44.7).
//
// Error of the fast path, which takes y from -125.5 to 127.5 (powers that
// are normal floats). log2(x): for k = 0 every error is relative to
// log2(x) itself (outside the sub-interval around 1, |log2(x)| >= 2^-9.47
// while |log2(1 / invc)| <= 3 |log2(x)| and |log2(1 + r)| <= 2 |log2(x)|):
// the table entry's rounding 2^-54 |log2(1 / invc)|, the polynomial's
// 2^-51.5 |log2(1 + r)| and five roundings of 2^-53 of sums up to 5
// |log2(x)| come to at most 2^-49.3 |log2(x)|; for k != 0, |log2(x)| >= 0.5
// and the same terms are smaller. So y = p log2(x), one rounding more, is
// off by at most 2^-49.2 |y| <= 2^-42.2, which puts the power off by ln 2
// times that, 2^-42.7 relative. exp2 adds 2^-44.7 (polynomial), 2^-53
// (table entry) and four roundings of 2^-53: the double result d lies
// within 2^-42.3 of the exact power, relative.
//
// Rounding test. The 29 bits of d below the float's last place are compared
// with 2^28, the pattern of a midpoint between two floats: if they differ by
// more than 2^14 units of d's last place (2^-38 of d's binade, more than
// 2^-39 of any number in it, 2^3.3 times the error), no midpoint lies
// within reach of d, and the exact power rounds to the float d rounds to.
// About one power in 2^14 fails the test; the interval d (1 -/+ 2^-39) then
// holds exactly one midpoint m, between the two floats low and high that its
// ends round to, and the exact power lies above or below m.
//
// Accurate path, taken there (and for y beyond the fast range).
// - Exact midpoints. x^p = m only in these cases (x = X 2^E and m = M 2^a
//   with X and M odd, p = P 2^F with P odd): x a power of two (X = 1), m a
//   power of two and E p = a (2^-150 is the one midpoint that is a power of
//   two, halfway between zero and the smallest denormal); or p > 0, X >= 3
//   and X^p = M, E p = a for F >= 0 (p whole), X^P = M^(2^-F),
//   E P = a 2^-F for F < 0. A negative p with X >= 3 gives 1 / X^|p|,
//   which is no dyadic number. Since M has at most 25 bits and X >= 3, a
//   whole p is at most 15 and 2^-F at most 32; isMidpointPower tests these
//   equations in integers. An exact midpoint goes to the float whose last
//   bit is even: (1 + k 2^-12)^2 for odd k, 20512768^3 and 0.5^150 = 2^-150
//   (to zero) are such ties, where accuracy alone cannot decide.
// - Every other power. y and log2(m) are compared in double-double
//   arithmetic: log2 by the same reduction (exact for m's 25 bits too), with
//   log2(1 / invc) to 106 bits and log2(1 + r) from 12 terms of its series
//   (the tail is below 2^-111.7 relative). Each double-double operation is
//   off by at most 2^-104 of its result and the sums stay within four times
//   |log2|, so each logarithm is off by at most 2^-98 relative, and their
//   difference by at most 2^-96 |log2(m)| <= 2^-88.7. The sign of the
//   difference is right unless the exact power lies within 2^-89 (relative)
//   of m without being m.
//
// How close can a power that is no midpoint come to one? No bound for every
// x and p is known in closed form; what the count of pairs suggests is this.
// Some 2^62 pairs of floats give a power in the float range; taking each
// power as a random real, one lands within 2^-89 of a midpoint with a chance
// of about 2^-89 / 2^-24.5, so that all pairs together are expected to hold
// 2^-2.5 such cases. Whole exponents are no random reals: x^n differs from a
// midpoint by a multiple of 2^(E n), at least 2^-24n of it, which rules out
// n = 2 and 3 outright. bench/GammaPowerExhaustive.cpp checks every positive
// float, against references in double, long double and __float128, at the
// ends of the default random span (0.8, 1.2), 2.2 and 1 / 2.2, and 0.5, 1.5,
// 2, 3 and -1.3: no result differs from the nearest float.
//
// Tables and coefficients: scripts/gamma-power-tables.py.

namespace {

std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::uint64_t bitsOf(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double doubleOf(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The processor's conversion, rounding to nearest with ties to even, and to
// infinity past the largest float: defined for every double, where the
// language leaves a double beyond the float range undefined.
float roundedToFloat(double d) {
    return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(d)));
}

// A number as hi + lo, |lo| at most half an ulp of hi: 106 bits.
struct Pair {
    double hi;
    double lo;
};

struct Log2Entry {
    double invc;
    double log2OfInverse; // log2(1 / invc), the nearest double
};

constexpr int kLog2IndexBits = 8;
constexpr std::uint32_t kLog2Offset = 0x3F34C000;             // 0.7060546875
constexpr std::uint64_t kLog2OffsetWide = 0x3FE6980000000000; // the same, in double
constexpr Log2Entry kLog2Table[1 << kLog2IndexBits] = {
    {0x1.6a13cep+0, -0x1.0014350ad98cp-1},
    {0x1.691474p+0, -0x1.fc151c777d367p-2},
    {0x1.681682p+0, -0x1.f804b0fc4b574p-2},
    {0x1.6719f4p+0, -0x1.f3f71f53949bfp-2},
    {0x1.661ec8p+0, -0x1.efec674739402p-2},
    {0x1.6524fap+0, -0x1.ebe4804c84e3fp-2},
    {0x1.642c86p+0, -0x1.e7df61b2e23edp-2},
    {0x1.63356cp+0, -0x1.e3dd134699fc9p-2},
    {0x1.623fa8p+0, -0x1.dfdd8c2db0228p-2},
    {0x1.614b38p+0, -0x1.dbe0cbc4f93ap-2},
    {0x1.605816p+0, -0x1.d7e6c094ae102p-2},
    {0x1.5f6644p+0, -0x1.d3ef7a89a21d9p-2},
    {0x1.5e75bcp+0, -0x1.cffae7f66bedbp-2},
    {0x1.5d867ep+0, -0x1.cc09104c31a75p-2},
    {0x1.5c9884p+0, -0x1.c819e19642b77p-2},
    {0x1.5babcep+0, -0x1.c42d6320f4676p-2},
    {0x1.5ac058p+0, -0x1.c0438b355723p-2},
    {0x1.59d62p+0, -0x1.bc5c5880cd90cp-2},
    {0x1.58ed24p+0, -0x1.b877c9a0edd9bp-2},
    {0x1.58056p+0, -0x1.b495d48cc341ep-2},
    {0x1.571ed4p+0, -0x1.b0b6804d30924p-2},
    {0x1.56397cp+0, -0x1.acd9c2adbc6ddp-2},
    {0x1.555556p+0, -0x1.a8ff99fab991dp-2},
    {0x1.54726p+0, -0x1.a52804704ebdfp-2},
    {0x1.539096p+0, -0x1.a152f786def9dp-2},
    {0x1.52aff6p+0, -0x1.9d807148b2421p-2},
    {0x1.51d08p+0, -0x1.99b0786ebe419p-2},
    {0x1.50f22ep+0, -0x1.95e2f96a19dcep-2},
    {0x1.501502p+0, -0x1.9218039796aabp-2},
    {0x1.4f38f8p+0, -0x1.8e4f8c007a2b7p-2},
    {0x1.4e5e0cp+0, -0x1.8a8987864d012p-2},
    {0x1.4d843cp+0, -0x1.86c5f3beb4b7ap-2},
    {0x1.4cab8ap+0, -0x1.8304dff1edcedp-2},
    {0x1.4bd3eep+0, -0x1.7f462f003bae1p-2},
    {0x1.4afd6ap+0, -0x1.7b89f015dd637p-2},
    {0x1.4a27fcp+0, -0x1.77d02096435a5p-2},
    {0x1.4953ap+0, -0x1.7418b4db0f9e4p-2},
    {0x1.488052p+0, -0x1.7063a115b650ep-2},
    {0x1.47ae16p+0, -0x1.6cb0fd60adbc9p-2},
    {0x1.46dce4p+0, -0x1.6900abcdf5ba5p-2},
    {0x1.460cbep+0, -0x1.6552bb684cb1dp-2},
    {0x1.453d9ep+0, -0x1.61a71700c7677p-2},
    {0x1.446f88p+0, -0x1.5dfdd6b1e6492p-2},
    {0x1.43a274p+0, -0x1.5a56dc02f8e3ep-2},
    {0x1.42d664p+0, -0x1.56b235e73daf4p-2},
    {0x1.420b54p+0, -0x1.530fd7e870308p-2},
    {0x1.414142p+0, -0x1.4f6fbe9a14f18p-2},
    {0x1.40782ep+0, -0x1.4bd1efb64664p-2},
    {0x1.3fb014p+0, -0x1.48365e8072c0dp-2},
    {0x1.3ee8f4p+0, -0x1.449d109ac2f99p-2},
    {0x1.3e22ccp+0, -0x1.4106026313941p-2},
    {0x1.3d5d9ap+0, -0x1.3d71302562037p-2},
    {0x1.3c995cp+0, -0x1.39de961bbfc39p-2},
    {0x1.3bd60ep+0, -0x1.364e271365f64p-2},
    {0x1.3b13b2p+0, -0x1.32bff1d2620d3p-2},
    {0x1.3a5244p+0, -0x1.2f33e9079b63ep-2},
    {0x1.3991c4p+0, -0x1.2baa1211253c7p-2},
    {0x1.38d22ep+0, -0x1.28225f6e140a2p-2},
    {0x1.381382p+0, -0x1.249cd663a544dp-2},
    {0x1.3755bep+0, -0x1.211972be6a054p-2},
    {0x1.3698ep+0, -0x1.1d983038a5973p-2},
    {0x1.35dce6p+0, -0x1.1a190a7a41e34p-2},
    {0x1.3521dp+0, -0x1.169c06a7938bbp-2},
    {0x1.34679cp+0, -0x1.13212054ff75p-2},
    {0x1.33ae46p+0, -0x1.0fa8496a15078p-2},
    {0x1.32f5dp+0, -0x1.0c3190852683dp-2},
    {0x1.323e36p+0, -0x1.08bce76e70fb9p-2},
    {0x1.318776p+0, -0x1.054a49702a4abp-2},
    {0x1.30d19p+0, -0x1.01d9bb7350ffbp-2},
    {0x1.301c84p+0, -0x1.fcd684ca8f5c2p-3},
    {0x1.2f684cp+0, -0x1.f5fd8c01b8598p-3},
    {0x1.2eb4eap+0, -0x1.ef28a995d2df3p-3},
    {0x1.2e025cp+0, -0x1.e857d3a536a7bp-3},
    {0x1.2d50ap+0, -0x1.e18b002886e8ap-3},
    {0x1.2c9fb6p+0, -0x1.dac2389abd3b6p-3},
    {0x1.2bef9ap+0, -0x1.d3fd5f17ceebdp-3},
    {0x1.2b404cp+0, -0x1.cd3c7ce5ff4cp-3},
    {0x1.2a91cap+0, -0x1.c67f8788fadafp-3},
    {0x1.29e414p+0, -0x1.bfc68834a1a8bp-3},
    {0x1.293726p+0, -0x1.b91160612df7bp-3},
    {0x1.288b02p+0, -0x1.b2602cfa90211p-3},
    {0x1.27dfa4p+0, -0x1.abb2cf38047f6p-3},
    {0x1.27350cp+0, -0x1.a509500525022p-3},
    {0x1.268b38p+0, -0x1.9e63a4454616ep-3},
    {0x1.25e228p+0, -0x1.97c1d4d0c206ap-3},
    {0x1.2539d8p+0, -0x1.9123c2396136dp-3},
    {0x1.24924ap+0, -0x1.8a898953f695dp-3},
    {0x1.23eb7ap+0, -0x1.83f30a7077974p-3},
    {0x1.234568p+0, -0x1.7d604e1d4e346p-3},
    {0x1.22a012p+0, -0x1.76d1489af7796p-3},
    {0x1.21fb78p+0, -0x1.70460263cfbd2p-3},
    {0x1.215798p+0, -0x1.69be6f8d10183p-3},
    {0x1.20b472p+0, -0x1.633a987cc58b3p-3},
    {0x1.201202p+0, -0x1.5cba5c993b6b3p-3},
    {0x1.1f7048p+0, -0x1.563dc4114f416p-3},
    {0x1.1ecf44p+0, -0x1.4fc4d71acf29ep-3},
    {0x1.1e2ef4p+0, -0x1.494f894c616e5p-3},
    {0x1.1d8f58p+0, -0x1.42dde2c6e6e3cp-3},
    {0x1.1cf06cp+0, -0x1.3c6fc237c6af1p-3},
    {0x1.1c523p+0, -0x1.36052f8817ac4p-3},
    {0x1.1bb4a4p+0, -0x1.2f9e32a7954e4p-3},
    {0x1.1b17c8p+0, -0x1.293ad38c90e2ap-3},
    {0x1.1a7b96p+0, -0x1.22dadb72090e4p-3},
    {0x1.19e012p+0, -0x1.1c7e7be116262p-3},
    {0x1.194538p+0, -0x1.162592bc18896p-3},
    {0x1.18ab08p+0, -0x1.0fd027ab493e2p-3},
    {0x1.181182p+0, -0x1.097e425d2ff08p-3},
    {0x1.1778a2p+0, -0x1.032fc03c996aep-3},
    {0x1.16e06ap+0, -0x1.f9c97bdf9428ap-4},
    {0x1.1648d6p+0, -0x1.ed3a313a3a856p-4},
    {0x1.15b1e6p+0, -0x1.e0b1af47da109p-4},
    {0x1.151b9ap+0, -0x1.d43004d33d5f3p-4},
    {0x1.1485f2p+0, -0x1.c7b540b32b3fp-4},
    {0x1.13f0eap+0, -0x1.bb411c2155fadp-4},
    {0x1.135c82p+0, -0x1.aed3a581afc75p-4},
    {0x1.12c8bap+0, -0x1.a26ceb43da332p-4},
    {0x1.12359p+0, -0x1.960cd0c952063p-4},
    {0x1.11a302p+0, -0x1.89b33922bc7b7p-4},
    {0x1.111112p+0, -0x1.7d605d9f9a247p-4},
    {0x1.107fbcp+0, -0x1.7113f5da1c655p-4},
    {0x1.0fef02p+0, -0x1.64ce3b213013cp-4},
    {0x1.0f5eep+0, -0x1.588ee483c3392p-4},
    {0x1.0ecf58p+0, -0x1.4c562b4fcfb06p-4},
    {0x1.0e4066p+0, -0x1.4023c608a21d4p-4},
    {0x1.0db20cp+0, -0x1.33f7edfae428p-4},
    {0x1.0d2446p+0, -0x1.27d2591de4d7ap-4},
    {0x1.0c9716p+0, -0x1.1bb340bca269p-4},
    {0x1.0c0a78p+0, -0x1.0f9a5a4213c88p-4},
    {0x1.0b7e7p+0, -0x1.03880b25ed21bp-4},
    {0x1.0af2f8p+0, -0x1.eef7b88bc9999p-5},
    {0x1.0a6812p+0, -0x1.d6ec0dd12fc77p-5},
    {0x1.09ddbap+0, -0x1.beec7ebe8b4bcp-5},
    {0x1.0953f4p+0, -0x1.a6f9d6f1d16afp-5},
    {0x1.08cabcp+0, -0x1.8f137e7d47b93p-5},
    {0x1.084212p+0, -0x1.77398efac2a08p-5},
    {0x1.07b9f4p+0, -0x1.5f6bc87748996p-5},
    {0x1.073262p+0, -0x1.47aa4429a763ep-5},
    {0x1.06ab5ap+0, -0x1.2ff4c15f38891p-5},
    {0x1.0624dep+0, -0x1.184bb316406a1p-5},
    {0x1.059eeap+0, -0x1.00ae7e0d0234bp-5},
    {0x1.05198p+0, -0x1.d23b2a73a25e5p-6},
    {0x1.04949ep+0, -0x1.a3316de6a05bbp-6},
    {0x1.041042p+0, -0x1.743f41d467d22p-6},
    {0x1.038c6cp+0, -0x1.4564d6761ff27p-6},
    {0x1.03091cp+0, -0x1.16a25c29d06f6p-6},
    {0x1.02865p+0, -0x1.cfee992b0b4a6p-7},
    {0x1.020408p+0, -0x1.72c7ae96537f8p-7},
    {0x1.018244p+0, -0x1.15d0580153f88p-7},
    {0x1.010102p+0, -0x1.720f0a7874e63p-8},
    {0x1.00804p+0, -0x1.71b08dedc8633p-9},
    {0x1p+0, 0x0p+0},
    {0x1.fe02p-1, 0x1.709ad583352d6p-8},
    {0x1.fc07f2p-1, 0x1.6fe45cde04ea8p-7},
    {0x1.fa11ccp-1, 0x1.1362d1476935bp-6},
    {0x1.f81f84p-1, 0x1.6e79092466d26p-6},
    {0x1.f6310cp-1, 0x1.c93602abc8c84p-6},
    {0x1.f4465cp-1, 0x1.11cceb8b5169ep-5},
    {0x1.f25f66p-1, 0x1.3ed2dffa73f9ep-5},
    {0x1.f07c2p-1, 0x1.6bad2043a8791p-5},
    {0x1.ee9c82p-1, 0x1.985bc0dfe3bd6p-5},
    {0x1.ecc07ep-1, 0x1.c4df681e7e4bap-5},
    {0x1.eae80ap-1, 0x1.f138601d71e44p-5},
    {0x1.e9131cp-1, 0x1.0eb37ad433244p-4},
    {0x1.e741acp-1, 0x1.24b5a3dcc1c2cp-4},
    {0x1.e573aep-1, 0x1.3aa2ec545f082p-4},
    {0x1.e3a91ap-1, 0x1.507b66405ab92p-4},
    {0x1.e1e1e4p-1, 0x1.663f55b4a0ee3p-4},
    {0x1.e01e04p-1, 0x1.7beecf456f565p-4},
    {0x1.de5d7p-1, 0x1.918a01407050fp-4},
    {0x1.dca02p-1, 0x1.a711028a03916p-4},
    {0x1.dae60ap-1, 0x1.bc8403f143894p-4},
    {0x1.d92f24p-1, 0x1.d1e337aaf07fep-4},
    {0x1.d77b66p-1, 0x1.e72eb841d5082p-4},
    {0x1.d5cacap-1, 0x1.fc668824d465fp-4},
    {0x1.d41d44p-1, 0x1.08c57b1905425p-3},
    {0x1.d272ccp-1, 0x1.134e1031571aap-3},
    {0x1.d0cb5ap-1, 0x1.1dcd12e0415dcp-3},
    {0x1.cf26e8p-1, 0x1.28428671585c5p-3},
    {0x1.cd856ap-1, 0x1.32ae94f51073p-3},
    {0x1.cbe6dap-1, 0x1.3d1142d675bdep-3},
    {0x1.ca4b32p-1, 0x1.476a94dd5b49dp-3},
    {0x1.c8b268p-1, 0x1.51baaa0fd986cp-3},
    {0x1.c71c74p-1, 0x1.5c01953270d24p-3},
    {0x1.c5894ep-1, 0x1.663f699674dfdp-3},
    {0x1.c3f8f2p-1, 0x1.707420f48cf97p-3},
    {0x1.c26b56p-1, 0x1.7a9fdc92da2fap-3},
    {0x1.c0e072p-1, 0x1.84c2b14a21ffcp-3},
    {0x1.bf584p-1, 0x1.8edca74cac696p-3},
    {0x1.bdd2bap-1, 0x1.98edc72e5758p-3},
    {0x1.bc4fd8p-1, 0x1.a2f62731e785bp-3},
    {0x1.bacf92p-1, 0x1.acf5de2afc49ap-3},
    {0x1.b951e4p-1, 0x1.b6ece8b6e9549p-3},
    {0x1.b7d6c6p-1, 0x1.c0db5e875d8ffp-3},
    {0x1.b65e3p-1, 0x1.cac157e078128p-3},
    {0x1.b4e81cp-1, 0x1.d49ee012d3176p-3},
    {0x1.b37486p-1, 0x1.de73f5424f44ap-3},
    {0x1.b20366p-1, 0x1.e840b105841ecp-3},
    {0x1.b094b4p-1, 0x1.f2052d8777449p-3},
    {0x1.af286ep-1, 0x1.fbc15c6a2fb03p-3},
    {0x1.adbe8ap-1, 0x1.02bab32da49f3p-2},
    {0x1.ac5704p-1, 0x1.0790a5b49d34p-2},
    {0x1.aaf1d4p-1, 0x1.0c6293c57a25ep-2},
    {0x1.a98ef8p-1, 0x1.113076d2df896p-2},
    {0x1.a82e66p-1, 0x1.15fa643277d88p-2},
    {0x1.a6d01cp-1, 0x1.1ac055a90d069p-2},
    {0x1.a57412p-1, 0x1.1f825a0a5179ep-2},
    {0x1.a41a42p-1, 0x1.2440796db68c3p-2},
    {0x1.a2c2aap-1, 0x1.28faae0385a48p-2},
    {0x1.a16d4p-1, 0x1.2db10e538534dp-2},
    {0x1.a01a02p-1, 0x1.326394e238a67p-2},
    {0x1.9ec8eap-1, 0x1.37124a7b0e57ap-2},
    {0x1.9d79f2p-1, 0x1.3bbd381f99a2dp-2},
    {0x1.9c2d16p-1, 0x1.40645fdca7eb9p-2},
    {0x1.9ae25p-1, 0x1.4507cb0f57eefp-2},
    {0x1.99999ap-1, 0x1.49a7834b7d429p-2},
    {0x1.9852f2p-1, 0x1.4e4383e2f7922p-2},
    {0x1.970e5p-1, 0x1.52dbddf71fd7ap-2},
    {0x1.95cbb2p-1, 0x1.57708d1fbfa73p-2},
    {0x1.948b12p-1, 0x1.5c019b99579bep-2},
    {0x1.934c6ap-1, 0x1.608f13d7fe5f6p-2},
    {0x1.920fb6p-1, 0x1.6518f92e457aep-2},
    {0x1.90d4f2p-1, 0x1.699f4f0f94941p-2},
    {0x1.8f9c1ap-1, 0x1.6e22191053189p-2},
    {0x1.8e6528p-1, 0x1.72a16250a7782p-2},
    {0x1.8d301ap-1, 0x1.771d274867aecp-2},
    {0x1.8bfceap-1, 0x1.7b9573660f247p-2},
    {0x1.8acb92p-1, 0x1.800a5250cec89p-2},
    {0x1.899c1p-1, 0x1.847bc0e55cd91p-2},
    {0x1.886e6p-1, 0x1.88e9c392b7fbbp-2},
    {0x1.87427cp-1, 0x1.8d54667727585p-2},
    {0x1.861862p-1, 0x1.91bba6c447dcfp-2},
    {0x1.84f00ep-1, 0x1.961f894fbd9fp-2},
    {0x1.83c978p-1, 0x1.9a80224eb84b9p-2},
    {0x1.82a4a2p-1, 0x1.9edd6011bc1d6p-2},
    {0x1.818182p-1, 0x1.a3375ec3372a1p-2},
    {0x1.80601ap-1, 0x1.a78e0cd6bb354p-2},
    {0x1.7f406p-1, 0x1.abe186df47b97p-2},
    {0x1.7e2256p-1, 0x1.b031bb7403122p-2},
    {0x1.7d05f6p-1, 0x1.b47eb80eb7506p-2},
    {0x1.7beb3ap-1, 0x1.b8c88a63afc52p-2},
    {0x1.7ad222p-1, 0x1.bd0f28fbc717ap-2},
    {0x1.79baa8p-1, 0x1.c152a1ccba59cp-2},
    {0x1.78a4cap-1, 0x1.c592f356af947p-2},
    {0x1.779082p-1, 0x1.c9d02be2a14a1p-2},
    {0x1.767ddp-1, 0x1.ce0a42495459dp-2},
    {0x1.756caep-1, 0x1.d241451628fc5p-2},
    {0x1.745d18p-1, 0x1.d6753b2085b5p-2},
    {0x1.734f0ep-1, 0x1.daa61b7a03aep-2},
    {0x1.72428ap-1, 0x1.ded3f51b1dad4p-2},
    {0x1.713788p-1, 0x1.e2fecf3759f23p-2},
    {0x1.702e06p-1, 0x1.e726a9208b3bep-2},
    {0x1.6f2602p-1, 0x1.eb4b82363c72ap-2},
    {0x1.6e1f78p-1, 0x1.ef6d61f7bbf78p-2},
    {0x1.6d1a64p-1, 0x1.f38c50095ae6ep-2},
    {0x1.6c16c2p-1, 0x1.f7a85434872d2p-2},
    {0x1.6b1492p-1, 0x1.fbc166216475ap-2},
};
// log2(1 / invc) less kLog2Table's double: the rest, to 106 bits in all.
constexpr double kLog2InverseRest[1 << kLog2IndexBits] = {
    -0x1.16c968c39b3b9p-56,
    -0x1.a2297e230c4b7p-56,
    -0x1.ad19c6c0ababp-58,
    0x1.bd657f1325707p-56,
    -0x1.074baf7d278b1p-58,
    -0x1.a02d855ffe784p-56,
    -0x1.0cdc7898499edp-56,
    0x1.aaab591f16433p-56,
    0x1.70576a5aa8a36p-57,
    -0x1.1edf4a166402ap-56,
    -0x1.b8e77375e280ep-56,
    0x1.4e64255d6d409p-56,
    -0x1.99a8df8ffcf4bp-57,
    0x1.ddc0686f2480ap-59,
    -0x1.0b35613d8203bp-59,
    -0x1.c7f522ec0916p-58,
    -0x1.8543c51c67b52p-57,
    -0x1.746f61cff2d71p-61,
    0x1.9026db387d369p-59,
    0x1.30c342a2944b9p-57,
    -0x1.2ebcc9e150d9dp-57,
    0x1.82530b57a0c94p-56,
    0x1.b85b552732499p-58,
    0x1.529e34b3274b3p-56,
    0x1.23adecbbf71c7p-57,
    -0x1.71b0d4547079ep-57,
    0x1.ab3ae7c22ee96p-59,
    0x1.f0a91c2462c8dp-56,
    0x1.4e5690ff1f06ep-56,
    -0x1.552393b3befb7p-57,
    0x1.2752aae919a6p-57,
    0x1.1db064868165ep-56,
    0x1.3c0f7bc07339fp-58,
    -0x1.a0ccb2cf24eaep-56,
    0x1.1d4ce385cfbe7p-57,
    0x1.5ad5cd5210dc7p-59,
    0x1.16a9864aab4dp-57,
    -0x1.0f0f312703c55p-56,
    -0x1.e062dcdac0e75p-56,
    0x1.8bec523d2e016p-57,
    0x1.bbedb6eff0fc4p-56,
    0x1.f564666349c55p-58,
    0x1.eb2916d64d442p-58,
    0x1.d4b2ff606859ep-56,
    0x1.b8ec9ddef33c2p-57,
    0x1.f81d1702ec627p-56,
    -0x1.e6eccdbac624p-56,
    0x1.c90b0fede6e45p-58,
    0x1.803dc35aa1904p-60,
    0x1.18d2997b9ed9fp-57,
    0x1.5bb94c1280f7bp-56,
    -0x1.110a6b15f4b0bp-57,
    0x1.7e1f8c7d34b06p-60,
    0x1.4e8837fed93bdp-58,
    -0x1.272814b48d397p-56,
    0x1.21adb92fc1973p-56,
    -0x1.47acd004e929bp-56,
    0x1.c24ded6b17271p-56,
    0x1.974d9ecc7b282p-56,
    0x1.5081893f8539fp-56,
    -0x1.9fabc38b4f1d7p-58,
    -0x1.2ea79c2d8d167p-56,
    0x1.13c37a49fc23fp-56,
    -0x1.d935611625067p-56,
    -0x1.557b896ea3a78p-56,
    -0x1.5c905bdb5faadp-57,
    -0x1.c9c7ff6544b7p-56,
    -0x1.421e9db403723p-56,
    0x1.b68e9421e42b1p-58,
    0x1.68799f775d718p-58,
    -0x1.2af9dd21de84ap-57,
    0x1.0b7aff8dce5e3p-57,
    -0x1.2ae5ac22439c5p-59,
    -0x1.45940d7e0a88bp-59,
    -0x1.e59a35735453bp-58,
    0x1.a92998a1b80dep-57,
    0x1.34ad8935f44fdp-60,
    0x1.627d06df9017fp-57,
    0x1.f736baf83374ap-60,
    0x1.909570a1a4e04p-58,
    0x1.20b55ede26811p-58,
    -0x1.a864059d5d273p-58,
    0x1.7a9c418d8486p-58,
    -0x1.316b679fedcdbp-57,
    0x1.40e710afb9b3bp-57,
    0x1.97164a0f012d8p-57,
    -0x1.ee701984198e3p-57,
    0x1.8c29643abb0dbp-59,
    0x1.0ce3d95e5651ep-60,
    -0x1.b154fa2e229b2p-57,
    0x1.9fe6887659803p-58,
    0x1.0b3eabe9b0c5bp-57,
    -0x1.25a8f16f062d9p-59,
    0x1.bd5c555afcd32p-57,
    0x1.ca52b9f12ee9fp-58,
    0x1.2a77b0932361cp-59,
    -0x1.9ae20a276fef6p-58,
    -0x1.1f88c67138fa1p-57,
    -0x1.6d8892d2325p-59,
    0x1.e920d7a30d28ap-57,
    0x1.11897da40f648p-59,
    -0x1.b65a00691cebep-68,
    0x1.f4461b11bb8dp-59,
    0x1.e6517ca5b74d7p-58,
    -0x1.889ff670a2c9ap-57,
    0x1.f53302e56ee74p-57,
    -0x1.9c964e9e682b6p-59,
    0x1.6350d6f100d8cp-63,
    -0x1.fb757f522d6f5p-58,
    -0x1.b6f87ea9d7586p-58,
    0x1.9dab517f95157p-59,
    0x1.a309f4dfd3f97p-58,
    0x1.c8b3585849cf6p-58,
    0x1.a51f4f798e1afp-58,
    -0x1.468188dd0688p-62,
    0x1.38ae54540bc55p-59,
    -0x1.f732e66a003ap-59,
    -0x1.646aff2bc8555p-58,
    -0x1.9840c4a58049ap-58,
    0x1.06cf9895b1a6fp-59,
    0x1.85973ab0e8989p-59,
    -0x1.d08d2414dc22fp-59,
    0x1.f49b439c755dfp-60,
    0x1.87e61f307443ep-60,
    0x1.957afb48b25ddp-59,
    -0x1.6246cf589911ap-58,
    0x1.e8d090eac16afp-60,
    -0x1.39a6bb381b8acp-58,
    -0x1.ccc7eabdd7d9p-58,
    -0x1.9caa6846b95f8p-61,
    -0x1.99d58775f2cb8p-59,
    0x1.0271c5369d8b5p-62,
    0x1.4703c3ec0059cp-59,
    0x1.cdbc3452b4433p-61,
    0x1.639d3359e1ed3p-69,
    -0x1.930f7423091c3p-62,
    0x1.ccad9f5e5e8c3p-60,
    -0x1.c022b758880b6p-62,
    -0x1.ddf9277cf26dep-59,
    0x1.8db8223016fb8p-60,
    -0x1.87ca1673278c9p-60,
    0x1.200b7e4131d92p-65,
    0x1.dbe125fc21ee6p-60,
    -0x1.6ec14e6322bc6p-61,
    0x1.696dc0f131e69p-62,
    -0x1.f2ecd2c909c45p-61,
    -0x1.cf9a702ff830ep-62,
    0x1.c45508faff48p-61,
    -0x1.5d02f00c1b512p-63,
    0x1.f7eccd83c2e4dp-66,
    0x0p+0,
    0x1.ae1a26af3eebep-62,
    0x1.6990facb03a84p-63,
    0x1.608549ea5fdc6p-60,
    -0x1.099e5a53466d7p-61,
    -0x1.c59d8ae2ddf81p-60,
    -0x1.2753296155329p-60,
    -0x1.5400afda7d877p-59,
    -0x1.8ee324ff21847p-60,
    -0x1.f059bbd955daep-60,
    -0x1.db324de541c2bp-59,
    -0x1.1b43507732351p-59,
    -0x1.b803eedf42cdep-61,
    -0x1.4ccb844bfaf86p-58,
    0x1.a897a272f29a8p-59,
    0x1.c0126c96ccd37p-58,
    0x1.284537576a556p-59,
    -0x1.fc46babb25c03p-58,
    0x1.bd8ba34adc1bdp-58,
    0x1.8981b8b806e09p-60,
    0x1.e107b6d72511fp-58,
    -0x1.7a6ea096a3a32p-58,
    -0x1.f7c9478921bd7p-58,
    -0x1.9d36a3ee723afp-59,
    -0x1.4cb9876634145p-57,
    -0x1.f3043d11c72dcp-57,
    -0x1.7e115bae26b01p-58,
    0x1.79c760cd0ff8p-58,
    -0x1.a2253c0aaa8d9p-58,
    -0x1.204e17c9883d2p-57,
    -0x1.d19193370396ap-57,
    -0x1.faff2fd244c17p-60,
    0x1.8bfef1ee83e8ap-58,
    0x1.6a0ca5b8bd37p-57,
    -0x1.53815c829793fp-57,
    0x1.e2cbf36a5a98dp-57,
    0x1.ceab360554f9cp-58,
    -0x1.282354ef597c3p-59,
    -0x1.ee4d670cc674fp-57,
    0x1.fc216e49bc8d3p-58,
    0x1.7e0e0aa2ae35fp-57,
    0x1.a749e6c5138f3p-59,
    0x1.6508cdc8fb3cfp-57,
    0x1.0a845f990ea31p-58,
    0x1.c4b8ca0f6d7a5p-58,
    -0x1.e73746ce1f9c2p-57,
    -0x1.009208c74ca14p-57,
    -0x1.27d579e86230bp-59,
    -0x1.697286abb5c31p-59,
    -0x1.e0f8924c62ee1p-56,
    -0x1.7b237255341c9p-59,
    0x1.ddf705a46d053p-56,
    0x1.597984d72a147p-56,
    -0x1.3014138f2f5d1p-56,
    -0x1.cb36e0a05d9e7p-56,
    -0x1.963bf9b461d26p-56,
    0x1.8de37e9a6110bp-57,
    0x1.3ce83ee45932dp-56,
    0x1.31cb428346b53p-57,
    -0x1.abc179fe7b4a3p-57,
    0x1.5e5cb8e201f79p-56,
    0x1.3aa0ac9761752p-56,
    0x1.5db5704cf9f2cp-58,
    -0x1.c31efc331200ap-65,
    -0x1.2a4397d8912bap-56,
    -0x1.680691f5d53f4p-56,
    -0x1.d9b1af94a58afp-56,
    -0x1.6bdb42279c66ap-57,
    0x1.261ea8ae188a6p-57,
    -0x1.e72ba78737076p-57,
    -0x1.8684f26065dfp-56,
    -0x1.e5efa6a699e56p-57,
    -0x1.635a4c049fd38p-56,
    0x1.21efbc62ffae4p-56,
    -0x1.1132296f74647p-56,
    -0x1.fd80b1f9b0562p-57,
    0x1.26a5b860f7ba8p-57,
    -0x1.b8e48a94d7f46p-64,
    -0x1.fb8ab87be1f1p-57,
    -0x1.0da1847e392aap-56,
    -0x1.fc48be2eed2eap-57,
    0x1.fc3c43f57c0f5p-59,
    -0x1.bcddc6a14952cp-58,
    0x1.be7e3b91644d3p-56,
    -0x1.995570a48531ep-57,
    -0x1.97b89a38df89dp-56,
    0x1.234b98e55c106p-60,
    -0x1.acf6643fa8528p-56,
    -0x1.18e4051ec0ebdp-58,
    -0x1.39b99c57d90c1p-56,
    -0x1.fe962d8c4c6fp-56,
    0x1.2e181a0eccbafp-58,
    0x1.48eb90fddf90bp-56,
    0x1.e217d1035895ap-62,
    0x1.52c7ec28e32cap-56,
    0x1.f900edba88227p-56,
    0x1.8ee3853c07c26p-57,
    -0x1.65e265f424318p-60,
    0x1.82bb08d87702ep-56,
    -0x1.bd927c9ab5b29p-58,
    -0x1.23b4c757e83b3p-57,
    -0x1.2938e8f0d8992p-57,
    -0x1.58a4a29cc4d18p-56,
    0x1.558a34c9a8a4bp-56,
    0x1.7a98db9e82e5fp-60,
    0x1.5f4f13b53ff79p-58,
};
// log2(1 + r) / r, fast path
constexpr double kLog2Polynomial[] = {
    0x1.71547652b82fep+0,  -0x1.71547652b5cd4p-1, 0x1.ec709dc3d4f6bp-2,
    -0x1.7154c2f54a11dp-2, 0x1.2775d694d0007p-2,
};
// log2(1 + r) / r, accurate path: the series' coefficients
// (-1)^(n+1) / (n ln 2) for n = 1 to 12.
constexpr Pair kLog2Series[] = {
    {0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56},  {-0x1.71547652b82fep-1, -0x1.777d0ffda0d24p-57},
    {0x1.ec709dc3a03fdp-2, 0x1.d27f05548af0cp-56},  {-0x1.71547652b82fep-2, -0x1.777d0ffda0d24p-58},
    {0x1.2776c50ef9bfep-2, 0x1.e4b29ccc535d4p-56},  {-0x1.ec709dc3a03fdp-3, -0x1.d27f05548af0cp-57},
    {0x1.a61762a7aded9p-3, 0x1.fb22e490ee2fp-58},   {-0x1.71547652b82fep-3, -0x1.777d0ffda0d24p-59},
    {0x1.484b13d7c02a9p-3, -0x1.e55fc724e0a2cp-61}, {-0x1.2776c50ef9bfep-3, -0x1.e4b29ccc535d4p-57},
    {0x1.0c9a84994022dp-3, 0x1.42b91d166906ap-58},  {-0x1.ec709dc3a03fdp-4, -0x1.d27f05548af0cp-58},
};

constexpr int kExp2IndexBits = 8;
// The bits of 2^(j / 256) less j << 44, so that adding n << 44, index bits
// and all, adds the whole part of n / 256 to the exponent.
constexpr std::uint64_t kExp2Table[1 << kExp2IndexBits] = {
    0x3FF0000000000000, 0x3FEFFB1AFA5ABCBF, 0x3FEFF63DA9FB3335, 0x3FEFF168143B0281,
    0x3FEFEC9A3E778061, 0x3FEFE7D42E11BBCC, 0x3FEFE315E86E7F85, 0x3FEFDE5F72F654B1,
    0x3FEFD9B0D3158574, 0x3FEFD50A0E3C1F89, 0x3FEFD06B29DDF6DE, 0x3FEFCBD42B72A836,
    0x3FEFC74518759BC8, 0x3FEFC2BDF66607E0, 0x3FEFBE3ECAC6F383, 0x3FEFB9C79B1F3919,
    0x3FEFB5586CF9890F, 0x3FEFB0F145E46C85, 0x3FEFAC922B7247F7, 0x3FEFA83B23395DEC,
    0x3FEFA3EC32D3D1A2, 0x3FEF9FA55FDFA9C5, 0x3FEF9B66AFFED31B, 0x3FEF973028D7233E,
    0x3FEF9301D0125B51, 0x3FEF8EDBAB5E2AB6, 0x3FEF8ABDC06C31CC, 0x3FEF86A814F204AB,
    0x3FEF829AAEA92DE0, 0x3FEF7E95934F312E, 0x3FEF7A98C8A58E51, 0x3FEF76A45471C3C2,
    0x3FEF72B83C7D517B, 0x3FEF6ED48695BBC0, 0x3FEF6AF9388C8DEA, 0x3FEF672658375D2F,
    0x3FEF635BEB6FCB75, 0x3FEF5F99F8138A1C, 0x3FEF5BE084045CD4, 0x3FEF582F95281C6B,
    0x3FEF54873168B9AA, 0x3FEF50E75EB44027, 0x3FEF4D5022FCD91D, 0x3FEF49C18438CE4D,
    0x3FEF463B88628CD6, 0x3FEF42BE3578A819, 0x3FEF3F49917DDC96, 0x3FEF3BDDA27912D1,
    0x3FEF387A6E756238, 0x3FEF351FFB82140A, 0x3FEF31CE4FB2A63F, 0x3FEF2E85711ECE75,
    0x3FEF2B4565E27CDD, 0x3FEF280E341DDF29, 0x3FEF24DFE1F56381, 0x3FEF21BA7591BB70,
    0x3FEF1E9DF51FDEE1, 0x3FEF1B8A66D10F13, 0x3FEF187FD0DAD990, 0x3FEF157E39771B2F,
    0x3FEF1285A6E4030B, 0x3FEF0F961F641589, 0x3FEF0CAFA93E2F56, 0x3FEF09D24ABD886B,
    0x3FEF06FE0A31B715, 0x3FEF0432EDEEB2FD, 0x3FEF0170FC4CD831, 0x3FEEFEB83BA8EA32,
    0x3FEEFC08B26416FF, 0x3FEEF96266E3FA2D, 0x3FEEF6C55F929FF1, 0x3FEEF431A2DE883B,
    0x3FEEF1A7373AA9CB, 0x3FEEEF26231E754A, 0x3FEEECAE6D05D866, 0x3FEEEA401B7140EF,
    0x3FEEE7DB34E59FF7, 0x3FEEE57FBFEC6CF4, 0x3FEEE32DC313A8E5, 0x3FEEE0E544EDE173,
    0x3FEEDEA64C123422, 0x3FEEDC70DF1C5175, 0x3FEEDA4504AC801C, 0x3FEED822C367A024,
    0x3FEED60A21F72E2A, 0x3FEED3FB2709468A, 0x3FEED1F5D950A897, 0x3FEECFFA3F84B9D4,
    0x3FEECE086061892D, 0x3FEECC2042A7D232, 0x3FEECA41ED1D0057, 0x3FEEC86D668B3237,
    0x3FEEC6A2B5C13CD0, 0x3FEEC4E1E192AED2, 0x3FEEC32AF0D7D3DE, 0x3FEEC17DEA6DB7D7,
    0x3FEEBFDAD5362A27, 0x3FEEBE41B817C114, 0x3FEEBCB299FDDD0D, 0x3FEEBB2D81D8ABFF,
    0x3FEEB9B2769D2CA7, 0x3FEEB8417F4531EE, 0x3FEEB6DAA2CF6642, 0x3FEEB57DE83F4EEF,
    0x3FEEB42B569D4F82, 0x3FEEB2E2F4F6AD27, 0x3FEEB1A4CA5D920F, 0x3FEEB070DDE910D2,
    0x3FEEAF4736B527DA, 0x3FEEAE27DBE2C4CF, 0x3FEEAD12D497C7FD, 0x3FEEAC0827FF07CC,
    0x3FEEAB07DD485429, 0x3FEEAA11FBA87A03, 0x3FEEA9268A5946B7, 0x3FEEA84590998B93,
    0x3FEEA76F15AD2148, 0x3FEEA6A320DCEB71, 0x3FEEA5E1B976DC09, 0x3FEEA52AE6CDF6F4,
    0x3FEEA47EB03A5585, 0x3FEEA3DD1D1929FD, 0x3FEEA34634CCC320, 0x3FEEA2B9FEBC8FB7,
    0x3FEEA23882552225, 0x3FEEA1C1C70833F6, 0x3FEEA155D44CA973, 0x3FEEA0F4B19E9538,
    0x3FEEA09E667F3BCD, 0x3FEEA052FA75173E, 0x3FEEA012750BDABF, 0x3FEE9FDCDDD47645,
    0x3FEE9FB23C651A2F, 0x3FEE9F9298593AE5, 0x3FEE9F7DF9519484, 0x3FEE9F7466F42E87,
    0x3FEE9F75E8EC5F74, 0x3FEE9F8286EAD08A, 0x3FEE9F9A48A58174, 0x3FEE9FBD35D7CBFD,
    0x3FEE9FEB564267C9, 0x3FEEA024B1AB6E09, 0x3FEEA0694FDE5D3F, 0x3FEEA0B938AC1CF6,
    0x3FEEA11473EB0187, 0x3FEEA17B0976CFDB, 0x3FEEA1ED0130C132, 0x3FEEA26A62FF86F0,
    0x3FEEA2F336CF4E62, 0x3FEEA3878491C491, 0x3FEEA427543E1A12, 0x3FEEA4D2ADD106D9,
    0x3FEEA589994CCE13, 0x3FEEA64C1EB941F7, 0x3FEEA71A4623C7AD, 0x3FEEA7F4179F5B21,
    0x3FEEA8D99B4492ED, 0x3FEEA9CAD931A436, 0x3FEEAAC7D98A6699, 0x3FEEABD0A478580F,
    0x3FEEACE5422AA0DB, 0x3FEEAE05BAD61778, 0x3FEEAF3216B5448C, 0x3FEEB06A5E0866D9,
    0x3FEEB1AE99157736, 0x3FEEB2FED0282C8A, 0x3FEEB45B0B91FFC6, 0x3FEEB5C353AA2FE2,
    0x3FEEB737B0CDC5E5, 0x3FEEB8B82B5F98E5, 0x3FEEBA44CBC8520F, 0x3FEEBBDD9A7670B3,
    0x3FEEBD829FDE4E50, 0x3FEEBF33E47A22A2, 0x3FEEC0F170CA07BA, 0x3FEEC2BB4D53FE0D,
    0x3FEEC49182A3F090, 0x3FEEC674194BB8D5, 0x3FEEC86319E32323, 0x3FEECA5E8D07F29E,
    0x3FEECC667B5DE565, 0x3FEECE7AED8EB8BB, 0x3FEED09BEC4A2D33, 0x3FEED2C980460AD8,
    0x3FEED503B23E255D, 0x3FEED74A8AF46052, 0x3FEED99E1330B358, 0x3FEEDBFE53C12E59,
    0x3FEEDE6B5579FDBF, 0x3FEEE0E521356EBA, 0x3FEEE36BBFD3F37A, 0x3FEEE5FF3A3C2774,
    0x3FEEE89F995AD3AD, 0x3FEEEB4CE622F2FF, 0x3FEEEE07298DB666, 0x3FEEF0CE6C9A8952,
    0x3FEEF3A2B84F15FB, 0x3FEEF68415B749B1, 0x3FEEF9728DE5593A, 0x3FEEFC6E29F1C52A,
    0x3FEEFF76F2FB5E47, 0x3FEF028CF22749E4, 0x3FEF05B030A1064A, 0x3FEF08E0B79A6F1F,
    0x3FEF0C1E904BC1D2, 0x3FEF0F69C3F3A207, 0x3FEF12C25BD71E09, 0x3FEF16286141B33D,
    0x3FEF199BDD85529C, 0x3FEF1D1CD9FA652C, 0x3FEF20AB5FFFD07A, 0x3FEF244778FAFB22,
    0x3FEF27F12E57D14B, 0x3FEF2BA88988C933, 0x3FEF2F6D9406E7B5, 0x3FEF33405751C4DB,
    0x3FEF3720DCEF9069, 0x3FEF3B0F2E6D1675, 0x3FEF3F0B555DC3FA, 0x3FEF43155B5BAB74,
    0x3FEF472D4A07897C, 0x3FEF4B532B08C968, 0x3FEF4F87080D89F2, 0x3FEF53C8EACAA1D6,
    0x3FEF5818DCFBA487, 0x3FEF5C76E862E6D3, 0x3FEF60E316C98398, 0x3FEF655D71FF6075,
    0x3FEF69E603DB3285, 0x3FEF6E7CD63A8315, 0x3FEF7321F301B460, 0x3FEF77D5641C0658,
    0x3FEF7C97337B9B5F, 0x3FEF81676B197D17, 0x3FEF864614F5A129, 0x3FEF8B333B16EE12,
    0x3FEF902EE78B3FF6, 0x3FEF953924676D76, 0x3FEF9A51FBC74C83, 0x3FEF9F7977CDB740,
    0x3FEFA4AFA2A490DA, 0x3FEFA9F4867CCA6E, 0x3FEFAF482D8E67F1, 0x3FEFB4AAA2188510,
    0x3FEFBA1BEE615A27, 0x3FEFBF9C1CB6412A, 0x3FEFC52B376BBA97, 0x3FEFCAC948DD7274,
    0x3FEFD0765B6E4540, 0x3FEFD632798844F8, 0x3FEFDBFDAD9CBE14, 0x3FEFE1D802243C89,
    0x3FEFE7C1819E90D8, 0x3FEFEDBA3692D514, 0x3FEFF3C22B8F71F1, 0x3FEFF9D96B2A23D9,
};
// (2^f - 1) / f
constexpr double kExp2Polynomial[] = {
    0x1.62e42fefa39efp-1,
    0x1.ebfbe3a9ac80bp-3,
    0x1.c6b08f7c960adp-5,
};
// Its unit in the last place is 1/256: adding it rounds y to a multiple of
// 1/256, whose number of 256ths lands in the low bits, two's complement.
constexpr double kExp2Shift = 0x1.8p44;
constexpr std::uint64_t kExp2ShiftBits = 0x42B8000000000000;

// The fast path's result lies within 2^-42.3 of the exact power; the
// rounding test allows 2^-39 relative: 2^14 units of the double's last place
// (2^-52 of its binade), or a factor of 1 -/+ 2^-39.
constexpr double kBelow = 1.0 - 0x1p-39;
constexpr double kAbove = 1.0 + 0x1p-39;
constexpr std::uint64_t kMargin = std::uint64_t{1} << 14;
constexpr std::uint64_t kBelowFloatBits = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t kMidpointBits = std::uint64_t{1} << 28;
// The fast path takes y from -125.5 to 127.5, n from -32127 to 32639 256ths:
// there 2^y and the fast result are normal floats.
constexpr std::uint64_t kLowestFastSteps = kExp2ShiftBits - 32127;
constexpr std::uint64_t kFastSteps = 32127 + 32639 + 1;

// v = 2^k * z, z in [0.7060546875, 1.412109375), and r = z * invc - 1,
// exact for every v of up to 29 significant bits: floats, and midpoints
// between them. v positive and normal.
struct Reduced {
    int k;
    const Log2Entry* entry;
    double r;
};

Reduced reduce(double v) {
    const std::uint64_t bits = bitsOf(v);
    const std::uint64_t fromOffset = bits - kLog2OffsetWide; // modulo 2^64
    // The top 12 bits hold k as a 12-bit two's complement number.
    const int k = static_cast<int>((fromOffset >> 52) ^ 0x800) - 0x800;
    const Log2Entry& entry =
        kLog2Table[(fromOffset >> (52 - kLog2IndexBits)) & ((1 << kLog2IndexBits) - 1)];
    const double z = doubleOf(bits - (fromOffset & 0xFFF0000000000000));
    return Reduced{k, &entry, z * entry.invc - 1.0};
}

// k + log2(1 / invc) + r P(r), the polynomial in Estrin's order: its terms
// in pairs, side by side, the first pair taking k + log2(1 / invc) along.
[[gnu::always_inline]] inline double log2Of(int k, const Log2Entry& entry, double r) {
    const double* c = kLog2Polynomial;
    const double r2 = r * r;
    const double first = (static_cast<double>(k) + entry.log2OfInverse) + c[0] * r;
    const double second = c[1] + c[2] * r; // times r^2
    const double third = c[3] + c[4] * r;  // times r^4
    return (first + r2 * second) + (r2 * r2) * third;
}

// x positive and normal: the same reduction on the float's own bits.
[[gnu::always_inline]] inline double fastLog2(float x) {
    const std::uint32_t bits = bitsOf(x);
    const std::uint32_t fromOffset = bits - kLog2Offset; // modulo 2^32
    // The top 9 bits hold k, two's complement: every compiler of ours
    // converts to signed modulo 2^32 and shifts arithmetically.
    const int k = static_cast<std::int32_t>(fromOffset) >> 23;
    // The index bits taken as a byte offset into the table at once.
    static_assert(sizeof(Log2Entry) == 16, "entries of 16 bytes");
    const std::uint32_t offset =
        (fromOffset >> (23 - kLog2IndexBits - 4)) & (((1u << kLog2IndexBits) - 1) << 4);
    const Log2Entry& entry =
        *reinterpret_cast<const Log2Entry*>(reinterpret_cast<const char*>(kLog2Table) + offset);
    const double z = static_cast<double>(floatOf(bits - (fromOffset & 0xFF800000u)));
    return log2Of(k, entry, z * entry.invc - 1.0);
}

// x positive and finite, denormals too, which widen to normal doubles.
double wideLog2(float x) {
    const Reduced red = reduce(static_cast<double>(x));
    return log2Of(red.k, *red.entry, red.r);
}

// y = n / 256 + f with n whole and |f| <= 1/512; steps holds n in its low
// bits, two's complement, for |y| below 2^43.
struct Exp2Argument {
    std::uint64_t steps;
    double f;
};

[[gnu::always_inline]] inline Exp2Argument exp2Argument(double y) {
    const double shifted = y + kExp2Shift;
    return Exp2Argument{bitsOf(shifted), y - (shifted - kExp2Shift)};
}

// 2^y for |y| below 1000.
[[gnu::always_inline]] inline double exp2Of(Exp2Argument a) {
    // The shift drops kExp2Shift's own bits, which are zero below bit 51.
    const double scale = doubleOf(kExp2Table[a.steps & ((1 << kExp2IndexBits) - 1)] +
                                  (a.steps << (52 - kExp2IndexBits)));
    const double* c = kExp2Polynomial;
    const double f = a.f;
    return scale * ((1.0 + c[0] * f) + (f * f) * (c[1] + c[2] * f));
}

// Double-double arithmetic: each operation's result off by at most 2^-104
// of itself. Exact sums and products rely on every operation being rounded
// on its own (no fused multiply-add), as every build here compiles.
Pair twoSum(double a, double b) {
    const double s = a + b;
    const double bPart = s - a;
    return Pair{s, (a - (s - bPart)) + (b - bPart)};
}

Pair fastTwoSum(double a, double b) { // |a| >= |b|, or a = 0
    const double s = a + b;
    return Pair{s, b - (s - a)};
}

Pair split(double a) {
    const double c = 134217729.0 * a; // 2^27 + 1
    const double high = c - (c - a);
    return Pair{high, a - high};
}

Pair twoProduct(double a, double b) {
    const double product = a * b;
    const Pair as = split(a);
    const Pair bs = split(b);
    const double error =
        ((as.hi * bs.hi - product) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return Pair{product, error};
}

Pair times(Pair a, double b) {
    const Pair product = twoProduct(a.hi, b);
    return fastTwoSum(product.hi, product.lo + a.lo * b);
}

Pair plus(Pair a, Pair b) {
    const Pair high = twoSum(a.hi, b.hi);
    const Pair low = twoSum(a.lo, b.lo);
    const Pair sum = fastTwoSum(high.hi, high.lo + low.hi);
    return fastTwoSum(sum.hi, sum.lo + low.lo);
}

// log2(v) to 2^-98 relative, v positive and normal with at most 29
// significant bits.
Pair accurateLog2(double v) {
    const Reduced red = reduce(v);
    constexpr std::size_t terms = sizeof kLog2Series / sizeof kLog2Series[0];
    Pair series = kLog2Series[terms - 1];
    for (std::size_t n = terms - 1; n-- > 0;) {
        series = plus(times(series, red.r), kLog2Series[n]);
    }
    const Pair whole{static_cast<double>(red.k), 0.0};
    const Pair table{red.entry->log2OfInverse, kLog2InverseRest[red.entry - kLog2Table]};
    return plus(plus(whole, table), times(series, red.r));
}

// v = odd * 2^exponent; v positive and finite.
struct Dyadic {
    std::uint64_t odd;
    int exponent;
};

Dyadic dyadicOf(double v) {
    const std::uint64_t bits = bitsOf(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t odd = bits & 0xFFFFFFFFFFFFF;
    int exponent = biased - 1075;
    if (biased != 0) {
        odd |= std::uint64_t{1} << 52;
    } else {
        exponent = -1074;
    }
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++exponent;
    }
    return Dyadic{odd, exponent};
}

// Whether base^n equals target exactly; base at least 3.
bool powerEquals(std::uint64_t base, std::uint64_t n, std::uint64_t target) {
    std::uint64_t power = 1;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (power > target / base) {
            return false;
        }
        power *= base;
    }
    return power == target;
}

// Whether x^p is exactly m. x positive and finite, p finite and not zero,
// m a midpoint between two floats, of at most 25 significant bits. The
// cases are those listed at the top of this file.
bool isMidpointPower(float x, float p, double m) {
    const Dyadic base = dyadicOf(static_cast<double>(x));
    const Dyadic midpoint = dyadicOf(m);
    if (base.odd == 1) {
        // x^p = 2^(E p); E p is exact in double (9 bits times 24).
        return midpoint.odd == 1 && static_cast<double>(base.exponent) * static_cast<double>(p) ==
                                        static_cast<double>(midpoint.exponent);
    }
    if (p < 0.0f) {
        return false;
    }
    const Dyadic exponent = dyadicOf(static_cast<double>(p));
    const std::int64_t e = base.exponent;
    const std::int64_t a = midpoint.exponent;
    if (exponent.exponent >= 0) {
        // p = n, whole: X^n = M and E n = a. With X >= 3 and M below 2^25,
        // n is at most 15.
        if (exponent.exponent > 4) {
            return false;
        }
        const std::uint64_t n = exponent.odd << exponent.exponent;
        return powerEquals(base.odd, n, midpoint.odd) && e * static_cast<std::int64_t>(n) == a;
    }
    // p = P / 2^j: X^P = M^(2^j) and E P = a 2^j. M^(2^j) must fit in 64
    // bits for X^P to equal it, X^P being below 2^64 before it can.
    const int j = -exponent.exponent;
    if (j > 5) {
        return false;
    }
    std::uint64_t target = midpoint.odd;
    for (int i = 0; i < j; ++i) {
        if (target > 0xFFFFFFFFu) {
            return false;
        }
        target *= target;
    }
    const std::int64_t P = static_cast<std::int64_t>(exponent.odd);
    return powerEquals(base.odd, exponent.odd, target) && e * P == a * (std::int64_t{1} << j);
}

bool isEven(float f) {
    return (bitsOf(f) & 1u) == 0;
}

// The exact power lies between two neighbouring floats, low and high, close
// to the midpoint between them: decides which it rounds to.
[[gnu::noinline, gnu::cold]] float nearerOfTwo(float x, float p, float low, float high) {
    // low + high is exact in double, and so is its half; past the largest
    // float the midpoint is 2^128 - 2^103.
    const double midpoint = bitsOf(high) == 0x7F800000u
                                ? 0x1.ffffffp127
                                : (static_cast<double>(low) + static_cast<double>(high)) * 0.5;
    if (isMidpointPower(x, p, midpoint)) {
        return isEven(low) ? low : high;
    }
    const Pair y = times(accurateLog2(static_cast<double>(x)), static_cast<double>(p));
    const Pair logMidpoint = accurateLog2(midpoint);
    const Pair difference = plus(y, Pair{-logMidpoint.hi, -logMidpoint.lo});
    return difference.hi > 0.0 ? high : low;
}

bool isOrdinary(std::uint32_t magnitudeBits) {
    // Zero wraps round to the top: true for (0, infinity) alone.
    return magnitudeBits - 1u < 0x7F7FFFFFu;
}

// The sign bit clear, normal and finite.
bool isPositiveNormal(std::uint32_t bits) {
    return bits - 0x00800000u < 0x7F000000u;
}

float specialPower(float x, float p);

// The power of a positive finite x for y = p log2(x) where the fast path
// does not decide: the rounding test fails, y lies beyond the fast range, or
// p is infinite, not a number or zero.
[[gnu::noinline, gnu::cold]] float otherPower(float x, float p, double y) {
    if (!isOrdinary(bitsOf(p) & 0x7FFFFFFFu)) {
        return specialPower(x, p);
    }
    // Below 2^-160 every power rounds to zero and above 2^140 to infinity.
    y = y < -160.0 ? -160.0 : y;
    y = y > 140.0 ? 140.0 : y;
    const double power = exp2Of(exp2Argument(y));
    const float low = roundedToFloat(power * kBelow);
    const float high = roundedToFloat(power * kAbove);
    if (low == high) {
        return low;
    }
    return nearerOfTwo(x, p, low, high);
}

// x positive and finite, p any float, log2x from fastLog2 or wideLog2.
[[gnu::always_inline]] inline float positivePower(float x, float p, double log2x) {
    const double y = static_cast<double>(p) * log2x;
    const Exp2Argument a = exp2Argument(y);
    // A y that is infinite, not a number or beyond 2^43 lands outside too.
    if (a.steps - kLowestFastSteps < kFastSteps) {
        const double power = exp2Of(a);
        // The 29 bits below the float's last place farther than 2^14 from
        // their midpoint pattern 2^28.
        if (((bitsOf(power) - (kMidpointBits - kMargin)) & kBelowFloatBits) > 2 * kMargin) {
            return static_cast<float>(power); // within the float range
        }
    }
    return otherPower(x, p, y);
}

// m zero or infinite, or p zero or infinite; neither a NaN: the limits.
float limitPower(float m, float p) {
    if (p == 0.0f || m == 1.0f) {
        return 1.0f;
    }
    // Zero counts as below 1 and infinity as above: 0^p and infinity^p for
    // finite p behave as m^infinity does for m below and above 1.
    return (m > 1.0f) == (p > 0.0f) ? std::numeric_limits<float>::infinity() : 0.0f;
}

enum class Parity { Odd, Even, NotWhole };

// p's magnitude bits, not a NaN. From 2^24 on every float is even, and the
// limits treat infinity as even too.
Parity parityOf(std::uint32_t pBits) {
    const int exponent = static_cast<int>(pBits >> 23) - 127;
    if (pBits == 0 || exponent >= 24) {
        return Parity::Even;
    }
    if (exponent < 0) {
        return Parity::NotWhole;
    }
    const std::uint32_t significand = (pBits & 0x7FFFFFu) | 0x800000u;
    const int fractionBits = 23 - exponent;
    if ((significand & ((1u << fractionBits) - 1u)) != 0) {
        return Parity::NotWhole;
    }
    return ((significand >> fractionBits) & 1u) != 0 ? Parity::Odd : Parity::Even;
}

// The sign bit of the power of a channel with sign bit xSign. An odd power
// keeps the channel's sign and an even one drops it, as powf has it. A
// finite negative channel raised to a power that is not whole has no value
// in powf; it keeps its sign there too, mirroring the positive channel's
// power, rather than turning into a NaN that the colour conversions would
// pass on or mistake for red.
std::uint32_t powerSign(std::uint32_t xSign, bool finiteNonZeroX, Parity parity) {
    if (parity == Parity::Odd || (parity == Parity::NotWhole && finiteNonZeroX)) {
        return xSign;
    }
    return 0;
}

// A NaN comes back quieted with its payload, whatever order a compiler
// would give an arithmetic operation on two of them.
float quieted(std::uint32_t nanBits) {
    return floatOf(nanBits | 0x400000);
}

// Every pair but a positive normal channel with a finite non-zero exponent.
[[gnu::noinline]] float specialPower(float x, float p) {
    // The channel itself, bit for bit: a power of 1 returns even a NaN as
    // it is.
    if (p == 1.0f) {
        return x;
    }
    const std::uint32_t xBits = bitsOf(x);
    const std::uint32_t mBits = xBits & 0x7FFFFFFFu;
    const std::uint32_t pBits = bitsOf(p) & 0x7FFFFFFFu;
    // As for powf, x^0 and 1^p are 1 even where x or p is not a number.
    if (pBits == 0 || xBits == bitsOf(1.0f)) {
        return 1.0f;
    }
    float power;
    if (isOrdinary(mBits) && isOrdinary(pBits)) {
        power = positivePower(floatOf(mBits), p, wideLog2(floatOf(mBits)));
    } else if (mBits > 0x7F800000u) {
        return quieted(xBits);
    } else if (pBits > 0x7F800000u) {
        return quieted(bitsOf(p));
    } else {
        power = limitPower(floatOf(mBits), p);
    }
    return floatOf(bitsOf(power) |
                   powerSign(xBits & 0x80000000u, isOrdinary(mBits), parityOf(pBits)));
}

} // namespace

float gammaPower(float x, float p) {
    if (isPositiveNormal(bitsOf(x))) {
        return positivePower(x, p, fastLog2(x));
    }
    return specialPower(x, p);
}

void gammaPower3(float& r, float& g, float& b, float p) {
    // A new map (overall gamma 1, no random span) raises to exactly 1.
    if (p == 1.0f) {
        return;
    }
    if (isPositiveNormal(bitsOf(r)) && isPositiveNormal(bitsOf(g)) && isPositiveNormal(bitsOf(b)) &&
        isOrdinary(bitsOf(p) & 0x7FFFFFFFu)) {
        // Three independent chains of the same operations, which the
        // processor overlaps.
        r = positivePower(r, p, fastLog2(r));
        g = positivePower(g, p, fastLog2(g));
        b = positivePower(b, p, fastLog2(b));
        return;
    }
    r = gammaPower(r, p);
    g = gammaPower(g, p);
    b = gammaPower(b, p);
}
