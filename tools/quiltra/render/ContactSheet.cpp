/*
 * Lays equal-sized pictures on a sheet in reading order, with a gap of kGap pixels between and
 * around them, on a background of the gap's shade.
 */
#include "tools/quiltra/render/ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace {
// The gaps: as dark as the background of the pictures.
constexpr float kGapShade = 0.05f;
} // namespace

// Columns are the square root of the count rounded up, and at least one: 5 pictures give 3 columns
// and 2 rows.
ContactSheet::ContactSheet(int count, int cw, int ch)
    : columns(std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))))),
      rows((count + columns - 1) / columns), cellWidth(cw), cellHeight(ch) {}

std::vector<float> ContactSheet::Blank() const {
    return std::vector<float>(static_cast<std::size_t>(Width()) * Height() * 3, kGapShade);
}

void ContactSheet::Place(std::vector<float>& sheet, int index,
                         const std::vector<float>& picture) const {
    // Picture 4 on a sheet of 3 columns with 100-pixel-wide cells lands in column 1, row 1, so
    // left is 4 + 1 × 104 = 108.
    const int left = kGap + index % columns * (cellWidth + kGap);
    const int top = kGap + index / columns * (cellHeight + kGap);
    const std::size_t rowValues = static_cast<std::size_t>(cellWidth) * 3;
    for (int y = 0; y < cellHeight; ++y) {
        std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(y * rowValues), rowValues,
                    sheet.begin() + static_cast<std::ptrdiff_t>(
                                        (static_cast<std::size_t>(top + y) * Width() + left) * 3));
    }
}
