#include "tests/shading/Transcription.h"

#include "hsv.h"
#include "shading/GammaPower.h"

#include <cmath>

// Every float operation below stands on its own line or in the order written,
// and rounds to single precision on its own (the build contracts nothing).

namespace transcription {

Fields fieldsOf(const Parameters& p) {
    const float percent = 0.01f;
    Fields f;
    f.allGamma = p.allGamma;
    f.allHue = p.allHue;
    f.allSat = p.allSat;
    f.rndGamma = p.rndGamma;
    f.rndHue = p.rndHue;
    f.rndSat = p.rndSat;
    // occHue = occHue x 0.01; occGamma = 1 - occGamma x 0.01; occSat = occSat x 0.01.
    f.occHue = p.occHue * percent;
    const float gammaFraction = p.occGamma * percent;
    f.occGamma = 1.0f - gammaFraction;
    f.occSat = p.occSat * percent;
    f.rndBy = p.rndBy;
    f.rndSeed = p.seed;
    return f;
}

int Generator::rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

std::uint32_t seedOf(std::uint32_t key, std::uint32_t rndSeed) {
    // 1. d = key x seed.
    const std::uint32_t d = key * rndSeed;
    // 2. s = d x (d x d x 15731 + 789221).
    const std::uint32_t dd = d * d;
    const std::uint32_t cubic = dd * 15731u;
    const std::uint32_t sum = cubic + 789221u;
    return d * sum;
}

float distributionFactor(float d, int n) {
    // 2. u = n x (the double nearest 1/32767), in double, then to float.
    const double oneOver32767 = 1.0 / 32767.0;
    const double wideU = static_cast<double>(n) * oneOver32767;
    const float u = static_cast<float>(wideU);
    // 3. and 4. The two threshold tests, on d widened to double.
    const double wideD = static_cast<double>(d);
    if (wideD < 0.00001) {
        return -1.0f;
    }
    if (wideD > 0.99999) {
        return 1.0f;
    }
    // 5. k = 1 - d.
    const float k = 1.0f - d;
    if (u >= k) {
        // 6. ((((u - 1) / d) x k) + 1) x 2, minus 1.
        const float a = u - 1.0f;
        const float b = a / d;
        const float c = b * k;
        const float e = c + 1.0f;
        const float g = e * 2.0f;
        return g - 1.0f;
    }
    // 7. (((d / k) x u) x 2) minus 1.
    const float a = d / k;
    const float b = a * u;
    const float c = b * 2.0f;
    return c - 1.0f;
}

float exponentOf(const Fields& f, int gammaDraw) {
    const float fg = distributionFactor(f.occGamma, gammaDraw);
    // p = (fg x rndGamma) + allGamma.
    const float scaled = fg * f.rndGamma;
    return scaled + f.allGamma;
}

float hueTurnsOf(const Fields& f, int hueDraw) {
    const float fh = distributionFactor(f.occHue, hueDraw);
    // ((fh x rndHue) + allHue) x 0.0027777778, to which H is added last.
    const float scaled = fh * f.rndHue;
    const float degrees = scaled + f.allHue;
    return degrees * 0.0027777778f;
}

float saturationOf(const Fields& f, int saturationDraw) {
    const float fs = distributionFactor(f.occSat, saturationDraw);
    // (fs x rndSat) + allSat, which then scales S and takes x 0.01 last.
    const float scaled = fs * f.rndSat;
    return scaled + f.allSat;
}

namespace {

float zeroRule(float channel) {
    // 1 where non-zero, 0 where zero of either sign.
    if (channel != 0.0f) {
        return 1.0f;
    }
    return 0.0f;
}

} // namespace

void varyColor(AColor& c, const Fields& f, Generator& g) {
    // 1. and 2. The gamma draw and the exponent.
    const float p = exponentOf(f, g.rand());
    // 3. The power, or its limit as the exponent falls to 0.
    if (p > 0.0f) {
        c.r = gammaPower(c.r, p);
        c.g = gammaPower(c.g, p);
        c.b = gammaPower(c.b, p);
    } else {
        c.r = zeroRule(c.r);
        c.g = zeroRule(c.g);
        c.b = zeroRule(c.b);
    }
    // 4. To HSV; alpha 1.
    const Color hsv = RGBtoHSV(Color(c.r, c.g, c.b));
    float h = hsv.r;
    float s = hsv.g;
    const float v = hsv.b;
    // 5. and 6. The hue draw and the shift, H added last.
    const float turns = hueTurnsOf(f, g.rand());
    h = turns + h;
    // 7. The wrap. Above 1: minus the integer part, truncated towards zero.
    // From -1 up to 0: plus 1. Below -1 the map's own choice: up by as many
    // whole turns as it takes.
    if (h > 1.0f) {
        const float whole = std::trunc(h);
        h = h - whole;
    } else if (h < 0.0f) {
        if (h >= -1.0f) {
            h = h + 1.0f;
        } else {
            const float turnsBelow = std::floor(h);
            h = h - turnsBelow;
        }
    }
    // 8. and 9. The saturation draw and the scale, x 0.01 last.
    const float scale = saturationOf(f, g.rand());
    const float scaledS = scale * s;
    s = scaledS * 0.01f;
    // 10. The clamp; V stays.
    if (s > 1.0f) {
        s = 1.0f;
    } else if (s < 0.0f) {
        s = 0.0f;
    }
    // 11. Back to RGB, alpha 1.
    const Color rgb = HSVtoRGB(Color(h, s, v));
    c = AColor(rgb.r, rgb.g, rgb.b, 1.0f);
}

std::uint32_t selectionKey(const Fields& f, bool outsideRender, const Sample& s) {
    if (f.rndBy == 0 || outsideRender) {
        return static_cast<std::uint32_t>(s.mtlNum);
    }
    if (f.rndBy == 1) {
        return s.hasNode ? s.nodeHandle : static_cast<std::uint32_t>(s.mtlNum);
    }
    return static_cast<std::uint32_t>(s.face);
}

namespace {

// Every component brought into 0 to 1; one that is not a number becomes 0,
// as the host's clamp has it.
float clamped(float x) {
    if (x > 1.0f) {
        return 1.0f;
    }
    if (x >= 0.0f) {
        return x;
    }
    return 0.0f;
}

// Seeds g from the sample's key and, for a non-empty list, draws the pick.
int choose(const Fields& f, bool outsideRender, const Sample& s, int count, Generator& g) {
    const std::uint32_t key = selectionKey(f, outsideRender, s);
    g.srand(seedOf(key, static_cast<std::uint32_t>(f.rndSeed)));
    if (count <= 0) {
        return -1;
    }
    const int n = g.rand();
    return n % count;
}

} // namespace

Result shade(const Fields& f, bool outsideRender, const Sample& s, const std::vector<SubMap>& list,
             Generator& g) {
    const int count = static_cast<int>(list.size());
    Result result;

    // EvalNormalPerturb: the same seeding and pick; the perturbation is not varied.
    result.perturb = Point3(0.0f, 0.0f, 0.0f);
    const int perturbPick = choose(f, outsideRender, s, count, g);
    if (perturbPick >= 0 && !list[perturbPick].empty) {
        result.perturb = list[perturbPick].perturb;
    }

    // EvalColor.
    AColor c(0.0f, 0.0f, 0.0f, 0.0f);
    result.pick = choose(f, outsideRender, s, count, g);
    if (result.pick >= 0 && !list[result.pick].empty) {
        c = list[result.pick].color;
    }
    varyColor(c, f, g);
    c.r = clamped(c.r);
    c.g = clamped(c.g);
    c.b = clamped(c.b);
    c.a = clamped(c.a);
    result.color = c;

    // EvalMono: blue plus green, plus red, times the float nearest 1/3.
    const float blueGreen = c.b + c.g;
    const float sum = blueGreen + c.r;
    result.mono = sum * 0.33333334f;
    return result;
}

} // namespace transcription
