/*
 * Checks how ServedFolders turns an id, made of a folder's index, a slash and a file name, into a
 * path and back again, and how it lists what it serves. Every test builds the same tree under the
 * scratch folder. The given folders are numbered from 0 and the uploads folder takes the next
 * index, here 1. An id has no path when it is malformed, leads out of its folder, or names a
 * hidden, non-image, nested or missing file.
 */
#include "tools/quiltra/serve/ServedFolders.h"

#include "tests/tools/library/ScratchFolder.h"

namespace {

class ServedFoldersTest : public ScratchFolder {
  protected:
    // Lays out one case of each kind: a plain image, a hidden one, one a level down, one beside
    // the folder, a text file, a link leading out and a link staying in, and an upload.
    ServedFoldersTest() {
        fs::create_directories(dir / "images" / "sub");
        fs::create_directories(dir / "uploads");
        writeImage(dir / "images" / "oak.png", 0.5f, 0.3f, 0.1f);
        writeImage(dir / "images" / ".hidden.png", 0.5f, 0.3f, 0.1f);
        writeImage(dir / "images" / "sub" / "deep.png", 0.5f, 0.3f, 0.1f);
        writeImage(dir / "outside.png", 0.5f, 0.3f, 0.1f);
        writeText(dir / "images" / "notes.txt", "not an image");
        fs::create_symlink(dir / "outside.png", dir / "images" / "escape.png");
        fs::create_symlink(dir / "images" / "oak.png", dir / "images" / "alias.png");
        writeImage(dir / "uploads" / "dropped.png", 0.1f, 0.2f, 0.3f);
    }
};

TEST_F(ServedFoldersTest, NamesReachOnlyImagesWithinTheirFolder) {
    const ServedFolders folders({(dir / "images").string()}, (dir / "uploads").string());
    const fs::path images = fs::canonical(dir / "images");
    const struct {
        const char* id;
        bool served;
    } cases[] = {
        {"0/oak.png", true},
        {"0/alias.png", true}, // a link within the folder
        {"1/dropped.png", true},
        {"0/escape.png", false}, // a link out of it
        {"0/.hidden.png", false},
        {"0/notes.txt", false},
        {"0/sub/deep.png", false},
        {"0/../outside.png", false},
        {"0/..", false},
        {"0/", false},
        {"0//oak.png", false},
        {"2/oak.png", false},
        {"-1/oak.png", false},
        {"00000000001/dropped.png", false},
        {"/oak.png", false},
        {"oak.png", false},
        {"0\\oak.png", false},
        {"0/missing.png", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folders.PathOf(c.id).has_value(), c.served) << c.id;
    }
    EXPECT_EQ(*folders.PathOf("0/oak.png"), (images / "oak.png").string());
    // The length 11 takes in the embedded null and the x after it, so the name must not be cut
    // short at the null to oak.png.
    EXPECT_FALSE(folders.PathOf(std::string("0/oak.png\0x", 11)).has_value());
}

TEST_F(ServedFoldersTest, PathsOfTheFoldersHaveIdsAndNoOthers) {
    const ServedFolders folders({(dir / "images").string()}, (dir / "uploads").string());
    EXPECT_EQ(folders.IdOf((dir / "images" / "oak.png").string()), "0/oak.png");
    // A path that goes down into sub and back up names the same file, so it gets the same id.
    EXPECT_EQ(folders.IdOf((dir / "images" / "sub" / ".." / "oak.png").string()), "0/oak.png");
    EXPECT_EQ(folders.IdOf((dir / "uploads" / "dropped.png").string()), "1/dropped.png");
    EXPECT_FALSE(folders.IdOf((dir / "outside.png").string()));
    // A file a level down has no id, just as its id has no path above.
    EXPECT_FALSE(folders.IdOf((dir / "images" / "sub" / "deep.png").string()));
}

TEST_F(ServedFoldersTest, ListsTheVisibleImagesTheUploadsLast) {
    const ServedFolders folders({(dir / "images").string()}, (dir / "uploads").string());
    std::vector<std::string> ids;
    for (const ServedImage& image : folders.Images()) {
        ids.push_back(image.id + (image.uploaded ? " uploaded" : ""));
    }
    // Both links inside the folder are listed, while the hidden file and the text file are not.
    // The upload comes after the folder's images and carries its flag.
    EXPECT_EQ(ids,
              (std::vector<std::string>{"0/alias.png", "0/oak.png", "1/dropped.png uploaded"}));
}

} // namespace
