/*
 * Works out each tile's image span from the file the tile shows; each file's shape is read once
 * and kept in shapes, unreadable ones included.
 */
#include "tools/quiltra/render/ImageSpans.h"

std::vector<ImageSpan> ImageSpans::Of(const std::vector<std::string>& fileOfTile) {
    std::vector<ImageSpan> spans;
    for (const std::string& file : fileOfTile) {
        ImageSpan span{width, width};
        if (!file.empty()) {
            auto known = shapes.find(file);
            if (known == shapes.end()) {
                known = shapes.emplace(file, readImageShape(file)).first;
            }
            if (const auto& shape = known->second) {
                // A 300 by 200 image at width 3 gives a height of 2.
                span.height =
                    width * static_cast<float>(shape->height) / static_cast<float>(shape->width);
            }
        }
        spans.push_back(span);
    }
    return spans;
}
