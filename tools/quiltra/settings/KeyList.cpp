/*
 * Turns a user's key text into a list of 32-bit keys. It expands ranges in place and keeps order
 * and duplicates, so "3,1-2,3" gives 3, 1, 2, 3. A cap limits the total count.
 */
#include "tools/quiltra/settings/KeyList.h"

#include <charconv>

namespace {

// from_chars takes no sign, space or trailing text and refuses values above 4294967295.
std::optional<std::uint32_t> parseKey(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::vector<std::uint32_t>> parseKeyList(const std::string& text,
                                                       std::size_t maxKeys) {
    std::vector<std::uint32_t> keys;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        const std::string item = text.substr(start, comma - start);
        // An empty item, from ",," or a trailing comma, fails parseKey and refuses the whole text;
        // "-5" fails the same way through its empty first part.
        const std::size_t dash = item.find('-');
        if (dash == std::string::npos) {
            const auto key = parseKey(item);
            // Checked before the push, so keys never grows past maxKeys.
            if (!key || keys.size() >= maxKeys) {
                return std::nullopt;
            }
            keys.push_back(*key);
        } else {
            const auto first = parseKey(item.substr(0, dash));
            const auto last = parseKey(item.substr(dash + 1));
            // Refuses a range that would pass maxKeys: with maxKeys 10 and 3 keys held, "1-7" (7
            // keys) fits and "1-8" does not.
            if (!first || !last || *last < *first || *last - *first >= maxKeys - keys.size()) {
                return std::nullopt;
            }
            // A 64-bit counter, so a range ending at 4294967295 stops instead of wrapping round.
            for (std::uint64_t k = *first; k <= *last; ++k) {
                keys.push_back(static_cast<std::uint32_t>(k));
            }
        }
        start = comma + 1;
    }
    return keys;
}

std::string keyListRule() {
    return "a range such as 1-1000 or a list such as 3,7,9 of values from 0 to 4294967295";
}
