#pragma once

#include <cstdint>
#include <string>

// A PNG file whose header declares width by height 8-bit grey texels,
// followed by data that no decoder reads without an error: an image refused
// for its size is seen to be refused before anything is decoded, and one
// taken is found damaged.
inline std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    const auto bigEndian32 = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    // The CRC of PNG's chunks (ISO 3309), bit by bit.
    const auto crc = [](const std::string& chunk) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char byte : chunk) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) {
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            }
        }
        return c ^ 0xFFFFFFFFu;
    };
    // 8-bit grey, no interlace.
    const std::string header =
        "IHDR" + bigEndian32(width) + bigEndian32(height) + std::string("\x08\x00\x00\x00\x00", 5);
    const std::string data = "IDAT" + std::string(64, '\x5a');
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + header +
           bigEndian32(crc(header)) + bigEndian32(64) + data + bigEndian32(crc(data));
}
