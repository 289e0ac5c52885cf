/*
 * Converts numbers to and from text with std::to_chars and std::from_chars. Writing picks the
 * shortest text that reads back to the same value, and reading accepts only a string that is
 * entirely one number.
 */
#include "tools/quiltra/settings/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

template <typename Number>
std::string shortest(Number value) {
    char text[64];
    const auto [end, failed] = std::to_chars(text, text + sizeof text, value);
    // On a conversion error the result is an empty string.
    return failed == std::errc() ? std::string(text, end) : std::string();
}

template <typename Number>
bool readWhole(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    Number read{};
    const auto [stop, failed] = std::from_chars(text.data(), end, read);
    // stop != end rejects trailing text such as "1.5x"; from_chars itself refuses a leading "+" or
    // a space.
    if (text.empty() || failed != std::errc() || stop != end) {
        return false;
    }
    value = read;
    return true;
}

} // namespace

std::string numberText(float value) {
    return shortest(value);
}

std::string numberText(double value) {
    return shortest(value);
}

std::string numberText(long long value) {
    return shortest(value);
}

double shortestDouble(float value) {
    const std::string text = shortest(value);
    double wide = 0.0;
    // Reading the float's shortest text back as a double turns the float 0.200000003 into the
    // double 0.2.
    std::from_chars(text.data(), text.data() + text.size(), wide);
    return wide;
}

bool readNumber(const std::string& text, float& value) {
    float read = 0.0f;
    // from_chars accepts "inf" and "nan", so finiteness is checked separately.
    if (!readWhole(text, read) || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

bool readNumber(const std::string& text, long long& value) {
    return readWhole(text, value);
}
