/*
 * Draws labels in a fixed dot font. The box is darkened first, then each glyph's set dots are
 * painted white as scale-by-scale squares, with every pixel clipped to the picture. labelWidth and
 * labelHeight give the size of the box that drawLabel fills.
 */
#include "tools/quiltra/render/LabelFont.h"

#include <cstdint>

namespace {

constexpr int kDotsAcross = 5;
constexpr int kDotsDown = 7;
// Between glyphs, and around the text inside its box, in dots.
constexpr int kSpacing = 1;
constexpr int kPadding = 2;
// What the box leaves of the picture under it.
constexpr float kBoxShade = 0.35f;

struct Glyph {
    char character;
    std::uint8_t rows[kDotsDown]; // top row first; bit 4 is the leftmost dot
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {'s', {0b00000, 0b00000, 0b01110, 0b10000, 0b01110, 0b00001, 0b11110}},
    {'e', {0b00000, 0b00000, 0b01110, 0b10001, 0b11111, 0b10000, 0b01110}},
    {'d', {0b00001, 0b00001, 0b01101, 0b10011, 0b10001, 0b10011, 0b01101}},
};
// clang-format on

const Glyph* glyphOf(char c) {
    // A linear search: characters with no glyph, the space among them, give null and leave an
    // empty cell.
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.character == c) {
            return &glyph;
        }
    }
    return nullptr;
}

} // namespace

int labelWidth(const std::string& text, int scale) {
    const int characters = static_cast<int>(text.size());
    // Each character takes its dots and a spacing, less one spacing at the end, plus padding on
    // both sides: "seed 12" is 7 × 6 − 1 + 4 = 45 dots, which is 90 pixels at scale 2.
    const int dots = characters * (kDotsAcross + kSpacing) - kSpacing + 2 * kPadding;
    return dots * scale;
}

int labelHeight(int scale) {
    // The glyph's seven dots plus the padding above and below: 11 dots in all.
    return (kDotsDown + 2 * kPadding) * scale;
}

void drawLabel(std::vector<float>& pixels, int width, int height, int left, int top,
               const std::string& text, int scale) {
    // Gives null outside the picture, so whatever falls outside is skipped.
    const auto pixel = [&](int x, int y) -> float* {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return nullptr;
        }
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    };
    const int boxWidth = labelWidth(text, scale);
    const int boxHeight = labelHeight(scale);
    for (int y = top; y < top + boxHeight; ++y) {
        for (int x = left; x < left + boxWidth; ++x) {
            if (float* p = pixel(x, y)) {
                // Multiplying keeps the picture faintly visible under the box.
                p[0] *= kBoxShade;
                p[1] *= kBoxShade;
                p[2] *= kBoxShade;
            }
        }
    }
    int glyphLeft = left + kPadding * scale;
    const int glyphTop = top + kPadding * scale;
    for (char c : text) {
        if (const Glyph* glyph = glyphOf(c)) {
            for (int row = 0; row < kDotsDown; ++row) {
                for (int column = 0; column < kDotsAcross; ++column) {
                    // Column 0 tests bit 4, and column 4 tests bit 0.
                    if (!(glyph->rows[row] >> (kDotsAcross - 1 - column) & 1)) {
                        continue;
                    }
                    for (int dy = 0; dy < scale; ++dy) {
                        for (int dx = 0; dx < scale; ++dx) {
                            if (float* p = pixel(glyphLeft + column * scale + dx,
                                                 glyphTop + row * scale + dy)) {
                                p[0] = p[1] = p[2] = 1.0f;
                            }
                        }
                    }
                }
            }
        }
        // Advances for every character, drawn or not, matching labelWidth's count.
        glyphLeft += (kDotsAcross + kSpacing) * scale;
    }
}
