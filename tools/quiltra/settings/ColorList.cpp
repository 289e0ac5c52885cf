/*
 * Reads a colour from comma-separated numbers, accepting exactly three or four of them.
 */
#include "tools/quiltra/settings/ColorList.h"

#include "tools/quiltra/settings/NumberText.h"

#include <vector>

std::optional<AColor> parseColor(const std::string& text) {
    std::vector<float> components;
    std::size_t start = 0;
    // The <= gives a trailing comma an empty last item, which goes to readNumber like any other
    // item.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        float value = 0.0f;
        if (!readNumber(text.substr(start, comma - start), value)) {
            return std::nullopt;
        }
        components.push_back(value);
        start = comma + 1;
    }
    // "1,2" or "1,2,3,4,5" is refused here, after every item has been read.
    if (components.size() != 3 && components.size() != 4) {
        return std::nullopt;
    }
    // "1,0.5,0" gives alpha 1; the components are not clamped.
    return AColor(components[0], components[1], components[2],
                  components.size() == 4 ? components[3] : 1.0f);
}
