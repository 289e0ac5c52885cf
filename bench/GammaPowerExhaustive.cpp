// Every positive float raised to each of a set of exponents, each result
// checked against the nearest float to the exact power (ties to even). Run
// by hand, not in CI: a few minutes for the default set on two cores.
//
//   gamma_power_exhaustive [EXPONENT ...]
//
// The reference is the runtime's double pow, off by at most one double ulp
// (2^-52 relative). Where that leaves the rounding open (the double lies
// within 2^-50 of a midpoint between two floats) the power is worked out
// again in long double powl, then in __float128 powq, and an exact midpoint
// is told by integers: x^(P / 2^j) = m exactly when x^P = m^(2^j).
#include "shading/GammaPower.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <quadmath.h>

namespace {

std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The two floats around a positive value v and the midpoint between them,
// all exact in long double; v at least 2^-151 and below 2^129.
struct Bracket {
    float below;
    float above;
    long double midpoint;
};

Bracket bracketOf(long double v) {
    float below = static_cast<float>(v);
    if (static_cast<long double>(below) > v) {
        below = std::nextafter(below, 0.0f);
    }
    const float above = std::nextafter(below, INFINITY);
    const long double top =
        std::isinf(above) ? 0x1p128L : static_cast<long double>(above); // 2^128 past the range
    return Bracket{below, above, (static_cast<long double>(below) + top) / 2};
}

// v = odd * 2^exponent, v positive and finite.
struct Dyadic {
    unsigned __int128 odd;
    int exponent;
};

Dyadic dyadicOf(long double v) {
    int exponent = 0;
    const long double fraction = std::frexp(v, &exponent); // v = fraction * 2^exponent
    auto odd = static_cast<unsigned __int128>(std::ldexp(fraction, 64));
    exponent -= 64;
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++exponent;
    }
    return Dyadic{odd, exponent};
}

// base^n, or 0 when it passes 2^127.
unsigned __int128 powerOf(unsigned __int128 base, std::uint64_t n) {
    unsigned __int128 power = 1;
    const unsigned __int128 limit = static_cast<unsigned __int128>(1) << 127;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (base != 0 && power > limit / base) {
            return 0;
        }
        power *= base;
    }
    return power;
}

enum class Exactness { Exact, NotExact, Unknown };

// Whether x^p equals m exactly, p > 0.
Exactness exactlyMidpoint(float x, float p, long double m) {
    const Dyadic base = dyadicOf(x);
    const Dyadic mid = dyadicOf(m);
    int pExponent = 0;
    const long double pFraction = std::frexp(static_cast<long double>(p), &pExponent);
    auto pOdd = static_cast<std::uint64_t>(std::ldexp(pFraction, 24));
    pExponent -= 24;
    while ((pOdd & 1) == 0) {
        pOdd >>= 1;
        ++pExponent;
    }
    // p = P 2^-j with j >= 0, or whole.
    std::uint64_t P = pOdd;
    int j = -pExponent;
    if (j < 0) {
        if (j < -16) {
            return Exactness::Unknown;
        }
        P <<= -j;
        j = 0;
    }
    if (j > 6) {
        return Exactness::Unknown;
    }
    const unsigned __int128 left = powerOf(base.odd, P);
    const unsigned __int128 right = powerOf(mid.odd, std::uint64_t{1} << j);
    if (left == 0 || right == 0) {
        return Exactness::Unknown;
    }
    const bool equal = left == right && static_cast<long double>(base.exponent) * P ==
                                            static_cast<long double>(mid.exponent) * (1 << j);
    return equal ? Exactness::Exact : Exactness::NotExact;
}

struct Tally {
    // The power closest to a midpoint without being one, as a fraction of
    // the midpoint: how much precision the hardest case here needs.
    void nearMiss(long double distance, float x, float p) {
        std::lock_guard<std::mutex> hold(lock);
        if (distance < closest) {
            closest = distance;
            closestX = x;
            closestP = p;
        }
    }

    std::mutex lock;
    long double closest = 1.0L;
    float closestX = 0.0f;
    float closestP = 0.0f;
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> wrong{0};
    std::atomic<std::uint64_t> byPowl{0};
    std::atomic<std::uint64_t> byPowq{0};
    std::atomic<std::uint64_t> exactTies{0};
    std::atomic<std::uint64_t> unresolved{0};
};

// The nearest float to x^p, ties to even; false when no reference decides.
bool nearestFloat(float x, float p, Tally& tally, float& nearest) {
    const double power = std::pow(static_cast<double>(x), static_cast<double>(p));
    if (power == 0.0 || power < 0x1p-152) {
        nearest = 0.0f; // 2^-150 is the first midpoint
        return true;
    }
    if (power >= 0x1p129) {
        nearest = INFINITY;
        return true;
    }
    const Bracket b = bracketOf(power);
    const auto farFrom = [&b](long double v, long double tolerance) {
        return std::fabs(v - b.midpoint) > tolerance * b.midpoint;
    };
    const auto roundedFrom = [&b](long double v) { return v < b.midpoint ? b.below : b.above; };
    if (farFrom(power, 0x1p-50L)) {
        nearest = roundedFrom(power);
        return true;
    }
    const long double longPower = powl(static_cast<long double>(x), static_cast<long double>(p));
    if (farFrom(longPower, 0x1p-60L)) {
        ++tally.byPowl;
        tally.nearMiss(std::fabs(longPower - b.midpoint) / b.midpoint, x, p);
        nearest = roundedFrom(longPower);
        return true;
    }
    const __float128 quadPower = powq(static_cast<__float128>(x), static_cast<__float128>(p));
    const __float128 quadMidpoint = static_cast<__float128>(b.midpoint);
    if (fabsq(quadPower - quadMidpoint) > static_cast<__float128>(0x1p-100) * quadMidpoint) {
        ++tally.byPowq;
        tally.nearMiss(static_cast<long double>(fabsq(quadPower - quadMidpoint) / quadMidpoint), x,
                       p);
        nearest = quadPower < quadMidpoint ? b.below : b.above;
        return true;
    }
    if (p > 0.0f && exactlyMidpoint(x, p, b.midpoint) == Exactness::Exact) {
        ++tally.exactTies;
        nearest = (bitsOf(b.below) & 1u) == 0 ? b.below : b.above;
        return true;
    }
    return false;
}

void checkRange(float p, std::uint32_t first, std::uint32_t last, Tally& tally) {
    std::uint64_t checked = 0;
    for (std::uint32_t bits = first; bits < last; ++bits) {
        const float x = floatOf(bits);
        const float result = gammaPower(x, p);
        float nearest = 0.0f;
        if (!nearestFloat(x, p, tally, nearest)) {
            ++tally.unresolved;
            std::printf("  unresolved: x = %a, p = %a, gave %a\n", x, p, result);
        } else if (bitsOf(result) != bitsOf(nearest)) {
            if (++tally.wrong <= 20) {
                std::printf("  WRONG: x = %a, p = %a, gave %a, nearest %a\n", x, p, result,
                            nearest);
            }
        }
        ++checked;
    }
    tally.checked += checked;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<float> exponents;
    for (int i = 1; i < argc; ++i) {
        exponents.push_back(std::strtof(argv[i], nullptr));
    }
    if (exponents.empty()) {
        // The ends of the default random span, a display gamma and its
        // inverse, and exponents whose powers hit midpoints exactly.
        exponents = {0.8f, 1.2f, 2.2f, 1.0f / 2.2f, 0.5f, 1.5f, 2.0f, 3.0f, -1.3f};
    }
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const std::uint32_t end = 0x7F800000u; // every positive finite float, denormals first
    bool allRight = true;
    for (float p : exponents) {
        Tally tally;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            const std::uint32_t from = 1 + static_cast<std::uint32_t>((end - 1ull) * t / threads);
            const std::uint32_t to =
                1 + static_cast<std::uint32_t>((end - 1ull) * (t + 1) / threads);
            workers.emplace_back(checkRange, p, from, to, std::ref(tally));
        }
        for (std::thread& w : workers) {
            w.join();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("p = %.9g: %llu floats, %llu wrong, %llu decided by powl, %llu by powq, %llu "
                    "exact ties, %llu unresolved, %.1f s\n",
                    p, static_cast<unsigned long long>(tally.checked.load()),
                    static_cast<unsigned long long>(tally.wrong.load()),
                    static_cast<unsigned long long>(tally.byPowl.load()),
                    static_cast<unsigned long long>(tally.byPowq.load()),
                    static_cast<unsigned long long>(tally.exactTies.load()),
                    static_cast<unsigned long long>(tally.unresolved.load()), seconds);
        if (tally.closest < 1.0L) {
            std::printf("  closest to a midpoint without being one: 2^%.1f of it, at x = %a\n",
                        static_cast<double>(std::log2(tally.closest)), tally.closestX);
        } else {
            std::printf("  no power within 2^-50 of a midpoint but the exact ties\n");
        }
        std::fflush(stdout);
        allRight = allRight && tally.wrong == 0 && tally.unresolved == 0;
    }
    return allRight ? 0 : 1;
}
