/*
 * Gives each test a temporary folder named by process id, suite and test, so separate runs and
 * tests do not share one. Also writes an 8 by 8 PNG of one colour and reads or writes raw text.
 */
#include "tests/tools/library/ScratchFolder.h"

#include <fstream>
#include <iterator>

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <unistd.h>

ScratchFolder::ScratchFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("quiltra-library-test-" + std::to_string(getpid()) + "-" +
                                       test->test_suite_name() + "-" + test->name());
    // Removes anything left by an earlier run with the same name before the folder is made again.
    fs::remove_all(dir);
    fs::create_directories(dir);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Restores the owner's rights in case a test took them from dir, so remove_all can delete it.
    // The error_code overloads keep the destructor from throwing.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
}

void writeImage(const fs::path& path, float r, float g, float b) {
    OIIO::ImageBuf image(OIIO::ImageSpec(8, 8, 3, OIIO::TypeDesc::UINT8));
    const float values[] = {r, g, b};
    OIIO::ImageBufAlgo::fill(image, values);
    // ASSERT inside a void helper ends only this helper, not the calling test.
    ASSERT_TRUE(image.write(path.string(), OIIO::TypeDesc::UNKNOWN, "png")) << image.geterror();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
