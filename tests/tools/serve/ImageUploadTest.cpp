/*
 * Tests ImageUpload, which takes an image's bytes in pieces into a hidden partial file under the
 * uploads folder. Once Finish has seen the declared length and a readable image within
 * ServeLimits, the file is stored under its given name. Status is 0 on success, 400 for a bad name
 * or length, 413 for too many bytes or pixels, and 415 for what is not an image. Helpers build PNG
 * headers that declare a size without carrying pixels, so the pixel limits can be tested without
 * large files.
 */
#include "tools/quiltra/serve/ImageUpload.h"

#include "tests/tools/library/ScratchFolder.h"

#include <fstream>
#include <iterator>

namespace {

class ImageUploadTest : public ScratchFolder {
  protected:
    ImageUploadTest() {
        writeImage(dir / "source.png", 0.8f, 0.4f, 0.2f);
        writeImage(dir / "other.png", 0.1f, 0.4f, 0.2f);
        uploads = dir / "uploads";
    }

    static std::string bytesOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The upload of bytes as name, in pieces as a connection brings them.
    int upload(const std::string& name, const std::string& bytes, std::string* stored = nullptr) {
        // The declared length is the whole size of bytes. Write is fed at most 1000 bytes at a
        // time and stops being called once the upload has failed.
        ImageUpload upload(uploads.string(), name, bytes.size(), limits);
        for (std::size_t at = 0; at < bytes.size() && !upload.Failed(); at += 1000) {
            upload.Write(bytes.data() + at, std::min<std::size_t>(1000, bytes.size() - at));
        }
        upload.Finish();
        if (stored) {
            *stored = upload.StoredPath();
        }
        return upload.Status();
    }

    std::vector<std::string> held() const {
        std::vector<std::string> names;
        // Lists every entry, hidden ones too, sorted so that comparisons do not depend on
        // directory order.
        for (const auto& entry : fs::directory_iterator(uploads)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path uploads;
    ServeLimits limits;
};

// Most significant byte first, as PNG stores lengths and sizes: 0x01020304 gives the bytes 01 02
// 03 04.
std::string bigEndian(std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG chunk: its length, type, data and the CRC-32 of type and data.
std::string chunk(const std::string& type, const std::string& data) {
    // A bitwise CRC without a table. Each byte is xored in, then each of eight shifts xors in the
    // constant when the low bit was 1. 0u - (crc & 1u) is all ones when that bit is set and zero
    // otherwise.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : type + data) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    // The length counts the data only, not the type or the CRC, and the final CRC is inverted.
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(~crc);
}

// The start of a PNG file whose header declares the size: no pixels.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    // Only the signature, an IHDR carrying the given width and height, and a two-byte IDAT, so the
    // size is declared without any pixel data.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + std::string("\x08\x02\0\0\0", 5)) +
           chunk("IDAT", "\x78\x9c");
}

TEST_F(ImageUploadTest, AWholeImageIsStoredUnderItsName) {
    std::string stored;
    EXPECT_EQ(upload("tile one.png", bytesOf(dir / "source.png"), &stored), 0);
    // A name with a space is kept as it is.
    EXPECT_EQ(stored, (uploads / "tile one.png").string());
    EXPECT_EQ(bytesOf(stored), bytesOf(dir / "source.png"));
    EXPECT_EQ(held(), std::vector<std::string>{"tile one.png"});
}

TEST_F(ImageUploadTest, TheSameFileAgainIsKeptOnceAnotherOfItsNameGetsANumber) {
    EXPECT_EQ(upload("a.png", bytesOf(dir / "source.png")), 0);
    // The same bytes under the same name succeed and leave one file. Different bytes get "-2"
    // before the extension.
    EXPECT_EQ(upload("a.png", bytesOf(dir / "source.png")), 0);
    std::string stored;
    EXPECT_EQ(upload("a.png", bytesOf(dir / "other.png"), &stored), 0);
    EXPECT_EQ(stored, (uploads / "a-2.png").string());
    EXPECT_EQ(held(), (std::vector<std::string>{"a-2.png", "a.png"}));
}

TEST_F(ImageUploadTest, WhatIsRefusedLeavesNothing) {
    const std::string image = bytesOf(dir / "source.png");
    // A limit one byte under the image's size is enough for 413.
    limits.uploadBytes = image.size() - 1;
    EXPECT_EQ(upload("big.png", image), 413);
    limits = ServeLimits();
    EXPECT_EQ(upload("huge.png", pngDeclaring(30000, 30000)), 413);
    EXPECT_EQ(upload("wide.png", pngDeclaring(20000, 10)), 413);
    // 4 by 4 is 16 pixels, one over the bound of 15.
    limits.imagePixels = 15;
    EXPECT_EQ(upload("many.png", pngDeclaring(4, 4)), 413);
    limits = ServeLimits();
    EXPECT_EQ(upload("text.png", "not an image at all"), 415);
    EXPECT_EQ(upload("cut.png", image.substr(0, image.size() / 2)), 415);
    // Names that climb out of the folder, are hidden, are not images, hold a folder or are empty
    // get 400.
    for (const char* name : {"../up.png", ".hidden.png", "notes.txt", "a/b.png", ""}) {
        EXPECT_EQ(upload(name, image), 400) << name;
    }
    EXPECT_EQ(upload("empty.png", ""), 400);
    EXPECT_FALSE(fs::exists(dir / "up.png"));
    // uploads may never have been made, since every upload here was refused.
    EXPECT_TRUE(!fs::exists(uploads) || held().empty());
}

TEST_F(ImageUploadTest, AnUploadThatEndsShortOrRunsOverLeavesNothing) {
    const std::string image = bytesOf(dir / "source.png");
    {
        ImageUpload shorter(uploads.string(), "short.png", image.size() + 10, limits);
        EXPECT_TRUE(shorter.Write(image.data(), image.size()));
        // Finish fails when fewer bytes arrived than were declared.
        EXPECT_FALSE(shorter.Finish());
        EXPECT_EQ(shorter.Status(), 400);
    }
    {
        ImageUpload longer(uploads.string(), "long.png", 10, limits);
        // Write fails as soon as the bytes exceed the declared 10.
        EXPECT_FALSE(longer.Write(image.data(), image.size()));
        EXPECT_EQ(longer.Status(), 400);
    }
    {
        // A connection that drops: the upload is never finished.
        ImageUpload dropped(uploads.string(), "dropped.png", image.size(), limits);
        dropped.Write(image.data(), 100);
        EXPECT_EQ(held().size(), 1u); // its partial file, hidden
        EXPECT_EQ(held().front().front(), '.');
    }
    EXPECT_TRUE(held().empty());
}

TEST_F(ImageUploadTest, AFullFolderTakesNoMore) {
    const std::string image = bytesOf(dir / "source.png");
    // Room for one and a half images: the first fits, and the second would pass the folder's
    // total.
    limits.uploadFolderBytes = image.size() + image.size() / 2;
    EXPECT_EQ(upload("first.png", image), 0);
    EXPECT_EQ(upload("second.png", bytesOf(dir / "other.png")), 413);
    EXPECT_EQ(held(), std::vector<std::string>{"first.png"});
}

} // namespace
