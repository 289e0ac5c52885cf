// Folders of images as --dir takes them: which files, in which order, and
// which left out with a word.
#include "tools/quiltra/images/ImageFolder.h"

#include "tests/tools/library/ScratchFolder.h"
#include "tools/quiltra/images/ImageNames.h"

#include <algorithm>

namespace {

// As people sort names: case aside, numbers by value.
TEST(ImageNames, NamesSortAsPeopleSortThem) {
    // The order shows the rules: 01, 2 and 10 by value; "Storm" between "green" and "tile";
    // "Zebra" before "zebra"; "ünïcode" after the ASCII names; and files inside subfolders after
    // the folder's own files.
    const std::vector<std::string> sorted = {
        "/t/01-oak.png",   "/t/2 slate.png", "/t/10 clay.png", "/t/green meadow.jpg",
        "/t/Storm.jpg",    "/t/tile 9.png",  "/t/tile 10.png", "/t/tile10b.png",
        "/t/Zebra.png",    "/t/zebra.png",   "/t/ünïcode.png", "/t/a/first.png",
        "/t/b/second.png",
    };
    // Checking every pair, each against itself too, requires namesInOrder to be true exactly when
    // i < j, so it is a strict ordering with no ties.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        for (std::size_t j = 0; j < sorted.size(); ++j) {
            EXPECT_EQ(namesInOrder(sorted[i], sorted[j]), i < j)
                << sorted[i] << " against " << sorted[j];
        }
    }
}

TEST(ImageNames, ExtensionsAndTheLimitOfOpenFiles) {
    EXPECT_EQ(lowerCaseExtension("/a/B.JPG"), "jpg");
    // The dot in the folder name "a.b" does not count as an extension.
    EXPECT_EQ(lowerCaseExtension("/a.b/photo"), "");
    EXPECT_TRUE(isImageFileName("x.PNG"));
    EXPECT_FALSE(isImageFileName("notes.txt"));
    // 259 characters is the longest name accepted.
    EXPECT_TRUE(openFilesTakes(std::string(259, 'a')));
    EXPECT_FALSE(openFilesTakes(std::string(260, 'a')));
}

class ImageFolder : public ScratchFolder {};

TEST_F(ImageFolder, ImagesAreListedAndWhatMightBeOneIsToldOf) {
    // One of each case: plain images, a hidden file, an image without an extension, text files, a
    // dangling link, a subfolder with an image and a hidden subfolder.
    writeImage(dir / "Storm.png", 1, 0, 0);
    writeImage(dir / "green meadow.png", 0, 1, 0);
    writeImage(dir / ".hidden.png", 0, 0, 1);
    writeImage(dir / "photo", 0, 0, 1);
    writeText(dir / "README", "not an image");
    writeText(dir / "notes.txt", "not an image");
    fs::create_symlink(dir / "gone.png", dir / "dangling.png");
    fs::create_directories(dir / "more");
    writeImage(dir / "more" / "blue.png", 0, 0, 1);
    fs::create_directories(dir / ".cache");
    writeImage(dir / ".cache" / "thumb.png", 0, 0, 1);

    FolderImages found;
    std::string error;
    // false: subfolders are only counted, not entered.
    ASSERT_TRUE(listImageFolder(dir.string(), false, found, error)) << error;
    // "green meadow" comes before "Storm" with case set aside; the hidden file, README and
    // notes.txt are left out without a word.
    EXPECT_EQ(found.images, (std::vector<std::string>{(dir / "green meadow.png").string(),
                                                      (dir / "Storm.png").string()}));
    ASSERT_EQ(found.leftOut.size(), 2u);
    // Sorted so that the checks do not depend on the listing order; rfind at position 0 tests
    // whether the text starts with the path.
    std::sort(found.leftOut.begin(), found.leftOut.end());
    EXPECT_EQ(found.leftOut[0].rfind((dir / "dangling.png").string() + ": a link to nothing", 0),
              0u)
        << found.leftOut[0];
    EXPECT_EQ(
        found.leftOut[1].rfind((dir / "photo").string() + ": an image without an extension", 0), 0u)
        << found.leftOut[1];
    // The hidden .cache folder is not counted.
    EXPECT_EQ(found.foldersNotEntered, 1) << "more/, which holds an image";

    // found is reused; the expected list of exactly three shows that a listing replaces the images
    // of the earlier one.
    ASSERT_TRUE(listImageFolder(dir.string(), true, found, error)) << error;
    EXPECT_EQ(found.images, (std::vector<std::string>{(dir / "green meadow.png").string(),
                                                      (dir / "Storm.png").string(),
                                                      (dir / "more" / "blue.png").string()}))
        << "the folder's own images first, nothing hidden";
}

TEST_F(ImageFolder, AFolderThatCannotBeReadIsAnError) {
    FolderImages found;
    std::string error;
    EXPECT_FALSE(listImageFolder((dir / "none").string(), false, found, error));
    // The message includes the system's reason.
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// A link to a folder could lead back up the tree: it is named, not entered.
TEST_F(ImageFolder, ALinkToAFolderIsNotEntered) {
    fs::create_directories(dir / "sub");
    writeImage(dir / "sub" / "a.png", 1, 1, 1);
    // The link points back at the root, so entering it would list the tree again.
    fs::create_directory_symlink(dir, dir / "sub" / "loop");
    FolderImages found;
    std::string error;
    ASSERT_TRUE(listImageFolder(dir.string(), true, found, error)) << error;
    EXPECT_EQ(found.images, std::vector<std::string>{(dir / "sub" / "a.png").string()});
    ASSERT_EQ(found.leftOut.size(), 1u);
    EXPECT_NE(found.leftOut[0].find("a link to a folder, not entered"), std::string::npos);
}

} // namespace
