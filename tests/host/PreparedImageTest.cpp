// The prepared copies of image files that the host reads through
// OpenImageIO (host_tests only): kept between runs in the user's cache
// folder, never serving a file's earlier content, never half-written, within
// the folder's limit; and linear files brought into sRGB encoding.
#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapTexture.h"
#include "host/bitmaps/PreparedImageFolder.h"
#include "iparamb2.h"
#include "tests/host/ImageFixtures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A step of an 8-bit file: the greys written are rounded to the nearest.
constexpr float kByte = 1.0f / 255.0f;

class Bitmap {
  public:
    explicit Bitmap(const std::string& file, int colorSpace = 0) : tex(new BitmapTexture()) {
        tex->GetParamBlock(0)->SetValue(BitmapTexture::kFileName, 0, file.c_str());
        tex->GetParamBlock(0)->SetValue(BitmapTexture::kColorSpace, 0, colorSpace);
        tex->GetParamBlock(0)->SetValue(BitmapTexture::kFiltering, 0, 2); // the closest texel
        Interval valid = FOREVER;
        tex->Update(0, valid);
    }
    ~Bitmap() { tex->DeleteMe(); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // The texel in column x and row y from the top of a size by size image.
    AColor texel(int x, int y, int size) {
        sc.at((x + 0.5f) / size, 1.0f - (y + 0.5f) / size);
        return tex->EvalColor(sc);
    }

    BitmapTexture* tex;
    TexelContext sc;
};

// A flat image of one grey, 16 by 16 texels, as PNG.
bool writeFlat(const std::string& file, float grey, int size = 16) {
    return writeImage(file, size, size, 3, [grey](int, int, int) { return grey; });
}

float greyOf(const std::string& file) {
    Bitmap bitmap(file);
    return bitmap.texel(3, 5, 16).r;
}

// Entries and partial files in the folder, by name.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(folder, none)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The host keeps its copies in a folder of the test's own, and keeps a file's
// copy only once the file has stood unchanged for a few seconds (a file
// written again within one tick of the file system's clock keeps its
// times): the tests write their images, then wait that long.
class PreparedImages : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = PreparedImageFolder::Get().Path();
        cache = images.path("cache");
        PreparedImageFolder::Get().SetPath(cache);
    }
    void TearDown() override {
        PreparedImageFolder::Get().SetPath(previous);
        PreparedImageFolder::Get().SetLimitBytes(PreparedImageFolder::kDefaultLimitBytes);
    }
    static void letSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(3200)); }

    TempFolder images;
    std::string cache;
    std::string previous;
};

TEST_F(PreparedImages, ASettledFilesCopyIsKeptAndServesTheNextReading) {
    const std::string file = images.path("grey.png");
    ASSERT_TRUE(writeFlat(file, 0.4f));
    letSettle();
    EXPECT_NEAR(greyOf(file), 0.4f, kByte);
    const std::vector<std::string> kept = namesIn(cache);
    ASSERT_EQ(kept.size(), 1u) << "one entry, no partial file left";
    const fs::path entry = fs::path(cache) / kept[0];
    EXPECT_EQ(entry.extension(), ".tif");

    // Marked as used when it serves a reading.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(entry, longAgo);
    EXPECT_NEAR(greyOf(file), 0.4f, kByte);
    EXPECT_EQ(namesIn(cache), kept);
    EXPECT_GT(fs::last_write_time(entry), longAgo + std::chrono::hours(23));
}

// Each change leaves the file's content new and its entry of the earlier
// content in the folder; the reading must show the new content.
TEST_F(PreparedImages, AChangedFileIsNeverServedFromItsEarlierCopy) {
    const std::string file = images.path("changing.png");
    const std::string other = images.path("other.png");
    ASSERT_TRUE(writeFlat(file, 0.2f));
    ASSERT_TRUE(writeFlat(other, 0.6f));
    letSettle();
    ASSERT_NEAR(greyOf(file), 0.2f, kByte);
    ASSERT_EQ(namesIn(cache).size(), 1u);
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    const std::uintmax_t size = fs::file_size(file);

    // Written again in place with a content of the same size, its time set
    // back to what it was: as a file system whose clock ticks in seconds
    // would leave it.
    ASSERT_TRUE(writeFlat(file, 0.8f));
    ASSERT_EQ(fs::file_size(file), size);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_NEAR(greyOf(file), 0.8f, kByte) << "same size, same time";

    // Another size.
    ASSERT_TRUE(writeFlat(file, 0.3f, 32));
    EXPECT_NEAR(greyOf(file), 0.3f, kByte) << "another size";

    // Replaced by another file with the first one's times, as a copy that
    // keeps them would do.
    ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
    fs::rename(other, file);
    EXPECT_NEAR(greyOf(file), 0.6f, kByte) << "replaced";
}

TEST_F(PreparedImages, AFileChangedAMomentAgoIsReadButNotKept) {
    const std::string file = images.path("fresh.png");
    ASSERT_TRUE(writeFlat(file, 0.7f));
    EXPECT_NEAR(greyOf(file), 0.7f, kByte);
    EXPECT_TRUE(namesIn(cache).empty());
}

// What is in the folder under an entry's name is served only where it is a
// whole copy of that file as it stands: an entry cut short, or another
// file's entry under its name, is read anew; partial files are never read,
// and those left by a run that ended early are cleared away.
TEST_F(PreparedImages, OnlyWholeCopiesOfTheFileAsItStandsAreServed) {
    const std::string file = images.path("kept.png");
    const std::string other = images.path("other.png");
    ASSERT_TRUE(writeFlat(file, 0.25f));
    ASSERT_TRUE(writeFlat(other, 0.75f));
    letSettle();
    ASSERT_NEAR(greyOf(file), 0.25f, kByte);
    const fs::path entry = fs::path(cache) / namesIn(cache).at(0);
    ASSERT_NEAR(greyOf(other), 0.75f, kByte);
    ASSERT_EQ(namesIn(cache).size(), 2u);

    const std::string whole = readBytes(entry.string());
    ASSERT_TRUE(writeBytes(entry.string(), whole.substr(0, whole.size() * 3 / 4)));
    ::testing::internal::CaptureStderr();
    EXPECT_NEAR(greyOf(file), 0.25f, kByte) << "cut short";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    fs::path otherEntry;
    for (const std::string& name : namesIn(cache)) {
        if (fs::path(cache) / name != entry) {
            otherEntry = fs::path(cache) / name;
        }
    }
    fs::copy_file(otherEntry, entry, fs::copy_options::overwrite_existing);
    EXPECT_NEAR(greyOf(file), 0.25f, kByte) << "another file's entry";

    // A partial file of a run that ended two hours ago, among the user's own
    // files in the folder: cleared when an entry is next kept; the user's
    // files stay.
    const fs::path partial = fs::path(cache) / ("." + entry.stem().string() + ".partial-1-1.tif");
    ASSERT_TRUE(writeBytes(partial.string(), whole.substr(0, 100)));
    fs::last_write_time(partial, fs::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_TRUE(writeBytes(cache + "/holiday.tif", "the user's own"));
    fs::remove(entry);
    EXPECT_NEAR(greyOf(file), 0.25f, kByte);
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_TRUE(fs::exists(cache + "/holiday.tif"));
    EXPECT_TRUE(fs::exists(entry));
}

// The entries used longest ago leave first; a file that is not an entry
// never does.
TEST_F(PreparedImages, TheFolderStaysWithinItsLimit) {
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(images.path("image" + std::to_string(i) + ".png"));
        ASSERT_TRUE(writeFlat(files.back(), 0.1f * (i + 1), 64));
    }
    letSettle();
    ASSERT_TRUE(writeBytes(cache + "/notes.txt", std::string(100000, 'x')) ||
                (fs::create_directories(cache),
                 writeBytes(cache + "/notes.txt", std::string(100000, 'x'))));
    ASSERT_NEAR(greyOf(files[0]), 0.1f, kByte);
    const std::string first = namesIn(cache).at(0);
    const std::uintmax_t entrySize = fs::file_size(fs::path(cache) / first);
    // Room for two entries.
    PreparedImageFolder::Get().SetLimitBytes(2 * entrySize + entrySize / 2);
    for (int i = 1; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // apart in time
        ASSERT_NEAR(greyOf(files[static_cast<std::size_t>(i)]), 0.1f * (i + 1), kByte);
        std::uintmax_t total = 0;
        int entries = 0;
        for (const std::string& name : namesIn(cache)) {
            if (name != "notes.txt") {
                total += fs::file_size(fs::path(cache) / name);
                ++entries;
            }
        }
        EXPECT_LE(total, PreparedImageFolder::Get().LimitBytes()) << "after image " << i;
        EXPECT_EQ(entries, std::min(i + 1, 2)) << "after image " << i;
    }
    EXPECT_FALSE(fs::exists(fs::path(cache) / first)) << "the oldest left first";
    EXPECT_TRUE(fs::exists(cache + "/notes.txt"));
}

TEST(PreparedImageFolder, IsTheUsersCacheFolderUnlessTheEnvironmentSaysOtherwise) {
    struct Case {
        const char* chosen; // QUILTRA_BITMAP_CACHE; null where unset
        const char* xdg;    // XDG_CACHE_HOME
        const char* home;
        std::string want;
    };
    const Case cases[] = {
        {nullptr, "/x/cache", "/home/u", "/x/cache/quiltra/bitmaps"},
        {nullptr, nullptr, "/home/u", "/home/u/.cache/quiltra/bitmaps"},
        {nullptr, "relative", "/home/u", "/home/u/.cache/quiltra/bitmaps"},
        {nullptr, nullptr, nullptr, ""},
        {"off", "/x/cache", "/home/u", ""},
        {"/elsewhere", "/x/cache", "/home/u", "/elsewhere"},
    };
    const auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    const auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    const std::string kept[3] = {get("QUILTRA_BITMAP_CACHE"), get("XDG_CACHE_HOME"), get("HOME")};
    for (const Case& c : cases) {
        set("QUILTRA_BITMAP_CACHE", c.chosen);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(PreparedImageFolder::DefaultPath(), c.want)
            << (c.chosen ? c.chosen : "-") << " " << (c.xdg ? c.xdg : "-") << " "
            << (c.home ? c.home : "-");
    }
    set("QUILTRA_BITMAP_CACHE", kept[0].empty() ? nullptr : kept[0].c_str());
    set("XDG_CACHE_HOME", kept[1].empty() ? nullptr : kept[1].c_str());
    set("HOME", kept[2].empty() ? nullptr : kept[2].c_str());
}

// The sRGB encoding of a linear value, as IEC 61966-2-1 defines it.
float srgbEncoded(float linear) {
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

// The same photograph as an sRGB PNG and as a linear OpenEXR: said to be
// linear, the EXR shows as the PNG does; as stored (the default), it shows
// its linear values, darker.
TEST(LinearFiles, ALinearFileSaidToBeLinearShowsAsItsSrgbTwin) {
    TempFolder folder;
    const std::string png = folder.path("twin.png");
    const std::string exr = folder.path("twin.exr");
    // Linear values across the range, the darks among them.
    const auto linear = [](int x, int y, int c) {
        return std::pow((x + 16 * y + 5 * c) / 300.0f, 2.2f);
    };
    ASSERT_TRUE(writeImage(png, 16, 16, 3,
                           [&](int x, int y, int c) { return srgbEncoded(linear(x, y, c)); }));
    ASSERT_TRUE(writeImage(exr, 16, 16, 3, linear, OIIO::TypeDesc::FLOAT));

    Bitmap srgb(png);
    Bitmap saidLinear(exr, 1);
    Bitmap asStored(exr);
    for (int y = 0; y < 16; y += 3) {
        for (int x = 0; x < 16; x += 3) {
            const AColor want = srgb.texel(x, y, 16);
            const AColor got = saidLinear.texel(x, y, 16);
            // The PNG's values are rounded to 8 bits.
            EXPECT_NEAR(got.r, want.r, 1.5f / 255) << x << ", " << y;
            EXPECT_NEAR(got.g, want.g, 1.5f / 255) << x << ", " << y;
            EXPECT_NEAR(got.b, want.b, 1.5f / 255) << x << ", " << y;
            EXPECT_EQ(got.a, 1.0f);
            EXPECT_NEAR(asStored.texel(x, y, 16).g, linear(x, y, 1), 1e-6f) << x << ", " << y;
        }
    }
}

} // namespace
