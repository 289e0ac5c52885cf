#pragma once

#include <vector>

// Pictures of one size laid out in rows on a sheet, in reading order, with a
// gap between them and around them: about as many columns as rows.
class ContactSheet {
  public:
    ContactSheet(int count, int cellWidth, int cellHeight);

    int Width() const { return columns * (cellWidth + kGap) + kGap; }
    int Height() const { return rows * (cellHeight + kGap) + kGap; }
    int Columns() const { return columns; }
    int Rows() const { return rows; }

    // Copies the picture (red, green and blue floats, top row first) into
    // its place on the sheet.
    void Place(int index, const std::vector<float>& picture);
    // Where picture index's top left corner lies on the sheet.
    int Left(int index) const { return kGap + index % columns * (cellWidth + kGap); }
    int Top(int index) const { return kGap + index / columns * (cellHeight + kGap); }

    std::vector<float>& Pixels() { return pixels; }

  private:
    static constexpr int kGap = 4;

    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
    std::vector<float> pixels;
};
