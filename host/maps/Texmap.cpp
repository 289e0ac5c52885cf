/*
 * Renders a texture map into a 32-bit device-independent bitmap by evaluating it once per texel
 * through a context that supplies only that texel's UVW and footprint, and gives maps a default
 * mono value. The returned bitmap comes from malloc and belongs to the caller.
 */
#include "imtl.h"

#include <cstdlib>
#include <cstring>

namespace {

// A sample of the viewport's bitmap: one texel of one tile of texture space,
// with no node, face or material of its own.
class ViewportContext : public ShadeContext {
  public:
    INode* Node() override { return nullptr; }
    int FaceNumber() override { return 0; }
    Point3 UVW(int) override { return uvw; }
    Point3 DUVW(int) override { return duvw; }

    Point3 uvw;
    Point3 duvw;
};

// Clamps to 0..1, scales to 255 and rounds: 0.5 gives 128, 1.3 gives 255 and -0.2 gives 0.
unsigned char toByte(float v) {
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<unsigned char>(clamped * 255.0f + 0.5f);
}

} // namespace

// Averages red, green and blue, ignoring alpha: (0.9, 0.3, 0) gives 0.4.
float Texmap::EvalMono(ShadeContext& sc) {
    const AColor c = EvalColor(sc);
    return (c.r + c.g + c.b) / 3.0f;
}

BITMAPINFO* Texmap::GetVPDisplayDIB(TimeValue t, TexHandleMaker& thmaker, Interval& valid,
                                    BOOL mono, int forceW, int forceH) {
    // A forced size overrides the maker's size per axis; sizes outside 1..4096 yield null.
    const int width = forceW > 0 ? forceW : thmaker.Size();
    const int height = forceH > 0 ? forceH : thmaker.Size();
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return nullptr;
    }
    valid = FOREVER;
    Update(t, valid);

    // 32 bits per pixel, bottom row first, as the viewport takes it.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto* bitmap = static_cast<BITMAPINFO*>(std::malloc(sizeof(BITMAPINFOHEADER) + 4 * pixels));
    if (!bitmap) {
        return nullptr;
    }
    std::memset(&bitmap->bmiHeader, 0, sizeof(BITMAPINFOHEADER));
    bitmap->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bitmap->bmiHeader.biWidth = width;
    bitmap->bmiHeader.biHeight = height;
    bitmap->bmiHeader.biPlanes = 1;
    bitmap->bmiHeader.biBitCount = 32;
    bitmap->bmiHeader.biCompression = BI_RGB;
    bitmap->bmiHeader.biSizeImage = static_cast<DWORD>(4 * pixels);

    // With BI_RGB at 32 bits there is no color table, so pixel data starts where bmiColors does.
    auto* out = reinterpret_cast<unsigned char*>(&bitmap->bmiColors[0]);
    ViewportContext sc;
    // Covers one unit tile: at width 4 the footprint is 0.25 and x 0 samples u 0.125, the texel
    // center.
    sc.duvw = Point3(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Caches match by map only, so results from the previous texel must not be reused.
            sc.ResetCache();
            sc.uvw = Point3((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(height), 0.0f);
            AColor c = EvalColor(sc);
            if (mono) {
                const float m = EvalMono(sc);
                c = AColor(m, m, m, c.a);
            }
            // DIB byte order is blue, green, red, alpha.
            out[0] = toByte(c.b);
            out[1] = toByte(c.g);
            out[2] = toByte(c.r);
            out[3] = toByte(c.a);
            out += 4;
        }
    }
    return bitmap;
}
