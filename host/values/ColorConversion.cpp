#include "hsv.h"

#include <cfloat>
#include <cmath>

#include <emmintrin.h>

namespace {

// The colours of an image vary from sample to sample, and with them which
// component is largest, whether there is any chroma and in which sector the
// hue lies. Each conversion works out every case and picks its result with
// the processor's comparison masks: no branch depends on the colour.
using Lane = __m128; // one float, in the lowest lane

Lane lane(float f) {
    return _mm_set_ss(f);
}

float valueOf(Lane l) {
    return _mm_cvtss_f32(l);
}

// ifTrue where mask is all ones, ifFalse where it is zero.
Lane pick(Lane mask, Lane ifTrue, Lane ifFalse) {
    return _mm_or_ps(_mm_and_ps(mask, ifTrue), _mm_andnot_ps(mask, ifFalse));
}

} // namespace

Color RGBtoHSV(Color rgb) {
    const Lane r = lane(rgb.r);
    const Lane g = lane(rgb.g);
    const Lane b = lane(rgb.b);
    // The processor's max(a, b) is a > b ? a : b, as "if (g > max) max = g"
    // in turn: a comparison false for a NaN keeps what came before.
    const Lane maxc = _mm_max_ss(b, _mm_max_ss(g, r));
    const Lane minc = _mm_min_ss(b, _mm_min_ss(g, r));
    const Lane zero = _mm_setzero_ps();
    const Lane delta = _mm_sub_ss(maxc, minc);

    // A colour without a positive component has no chroma in this model:
    // it is a grey of its value. A negative component can push the ratio
    // past any float.
    const Lane ratio = _mm_min_ss(lane(FLT_MAX), _mm_div_ss(delta, maxc));
    const Lane chroma = _mm_and_ps(_mm_cmpgt_ss(maxc, zero), _mm_cmpgt_ss(delta, zero));
    const Lane saturation = _mm_and_ps(chroma, ratio);

    // The sector of the largest component: red first, then green, then blue.
    const Lane redLargest = _mm_cmpeq_ss(r, maxc);
    const Lane greenLargest = _mm_andnot_ps(redLargest, _mm_cmpeq_ss(g, maxc));
    const Lane difference =
        pick(redLargest, _mm_sub_ss(g, b), pick(greenLargest, _mm_sub_ss(b, r), _mm_sub_ss(r, g)));
    const Lane turn = _mm_div_ss(difference, delta);
    const Lane offset = pick(greenLargest, lane(2.0f), lane(4.0f));
    Lane hue = _mm_div_ss(pick(redLargest, turn, _mm_add_ss(offset, turn)), lane(6.0f));
    hue = pick(_mm_cmplt_ss(hue, zero), _mm_add_ss(hue, lane(1.0f)), hue);
    hue = _mm_andnot_ps(_mm_cmpunord_ss(hue, hue), hue); // a component that is not a number
    const Lane hueDefined =
        _mm_and_ps(_mm_cmpgt_ss(saturation, zero), _mm_cmplt_ss(delta, lane(INFINITY)));
    return Color(valueOf(_mm_and_ps(hueDefined, hue)), valueOf(saturation), valueOf(maxc));
}

Color HSVtoRGB(Color hsv) {
    const float hue = hsv.r;
    const float saturation = hsv.g;
    const float value = hsv.b;

    // Sector 0 to 6 around the wheel; any hue outside one turn is brought back
    // into it, and a hue that is not a number counts as red. Shading hands
    // hues within one turn: this branch is seldom taken.
    float sector = hue * 6.0f;
    if (!(sector >= 0.0f && sector < 6.0f)) {
        sector = sector - 6.0f * std::floor(sector / 6.0f);
        if (!(sector >= 0.0f && sector < 6.0f)) {
            sector = 0.0f;
        }
    }
    const int index = static_cast<int>(sector);
    const float fraction = sector - static_cast<float>(index);

    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * fraction);
    const float t = value * (1.0f - saturation * (1.0f - fraction));
    // Which of value, t, p and q each channel takes in each sector: picked
    // by index rather than by a branch.
    static constexpr unsigned char kPick[6][3] = {
        {0, 1, 2}, {3, 0, 2}, {2, 0, 1}, {2, 3, 0}, {1, 2, 0}, {0, 2, 3},
    };
    const float candidates[4] = {value, t, p, q};
    const unsigned char* chosen = kPick[index];
    // Without chroma (saturation not above 0) the colour is a grey of its
    // value.
    const Lane grey = _mm_cmpngt_ss(lane(saturation), _mm_setzero_ps());
    const Lane v = lane(value);
    return Color(valueOf(pick(grey, v, lane(candidates[chosen[0]]))),
                 valueOf(pick(grey, v, lane(candidates[chosen[1]]))),
                 valueOf(pick(grey, v, lane(candidates[chosen[2]]))));
}
