/*
 * Makes the editor's token as 64 lowercase hex digits from eight 32-bit draws, and compares a
 * given token against the expected one without stopping at the first mismatch.
 */
#include "tools/quiltra/serve/AccessToken.h"

#include <cstdint>
#include <random>

std::string newAccessToken() {
    // The system's source of randomness (/dev/urandom), not a seeded generator.
    std::random_device source;
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t word = source();
        // Shifts of 28, 24, …, 0 take each word's eight nibbles from the high end, so each draw
        // adds eight digits.
        for (int shift = 28; shift >= 0; shift -= 4) {
            token += digits[(word >> shift) & 0xF];
        }
    }
    return token;
}

bool sameToken(const std::string& given, const std::string& expected) {
    // A length mismatch is recorded before the loop, which still runs the expected token's full
    // length and pads the given one with NUL bytes. Its time therefore follows the expected length
    // only.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char c = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(c ^ expected[i]);
    }
    // An empty expected token never matches, even an empty given one.
    return difference == 0 && !expected.empty();
}
