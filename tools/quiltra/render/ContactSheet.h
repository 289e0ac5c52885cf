#pragma once

#include <vector>

// Pictures of one size laid out in rows on a sheet, in reading order, with a
// gap between them and around them: about as many columns as rows. Pictures
// and sheets are red, green and blue floats, top row first.
class ContactSheet {
  public:
    ContactSheet(int count, int cellWidth, int cellHeight);

    int Width() const { return columns * (cellWidth + kGap) + kGap; }
    int Height() const { return rows * (cellHeight + kGap) + kGap; }

    // The sheet with no picture placed yet.
    std::vector<float> Blank() const;
    // Copies picture index into its place on the sheet.
    void Place(std::vector<float>& sheet, int index, const std::vector<float>& picture) const;

  private:
    static constexpr int kGap = 4;

    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
};
