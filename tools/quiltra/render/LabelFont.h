#pragma once

#include <string>
#include <vector>

// Labels drawn into the tool's pictures in a small font of its own (five by
// seven dots), the same on every build: the digits, the letters of "seed",
// and the space. Other characters are left out as spaces.

// The size of a label drawn with dots of scale by scale pixels, its box
// included.
int labelWidth(const std::string& text, int scale);
int labelHeight(int scale);

// Draws the label with its box's top left corner at (left, top) into a
// picture of width by height pixels (red, green and blue floats, top row
// first): white dots on a darkened box. What falls outside is left out.
void drawLabel(std::vector<float>& pixels, int width, int height, int left, int top,
               const std::string& text, int scale);
