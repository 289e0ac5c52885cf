// What keeps a run from losing a file, checked before any work.
#include "tools/quiltra/images/OutputSafety.h"

#include "tests/tools/library/ScratchFolder.h"

#include <unistd.h>

namespace {

// Gives each test below the folder dir, made fresh before the test and removed after it.
class OutputSafety : public ScratchFolder {};

// A picture written where --dir reads would be an image of the next run.
TEST_F(OutputSafety, AnOutputIntoAFolderReadIsFoundByAnySpelling) {
    fs::create_directories(dir / "tex" / "wood");
    // textures begins with the same letters as tex, so the cases show that a folder is matched as
    // a whole folder and not as a text prefix: textures/new.png is not inside tex.
    fs::create_directories(dir / "textures");
    const std::string tex = (dir / "tex").string();
    // found is the folder expected back, spelled exactly as it was given in folders (tex + "/"
    // comes back with its slash), or empty when the output lies in none of them.
    const struct {
        fs::path output;
        std::vector<std::string> folders;
        bool recursive;
        std::string found;
    } cases[] = {
        {dir / "tex" / "new.png", {tex}, false, tex},
        {dir / "tex" / "new.png", {tex + "/"}, false, tex + "/"},
        {dir / "tex" / "." / "new.png",
         {(dir / "x" / ".." / "tex").string()},
         false,
         (dir / "x" / ".." / "tex").string()},
        {dir / "tex" / "wood" / "new.png", {tex}, false, ""},
        {dir / "tex" / "wood" / "new.png", {tex}, true, tex},
        {dir / "textures" / "new.png", {tex}, true, ""},
        {dir / "new.png", {tex}, true, ""},
        {dir / "tex" / "new.png", {(dir / "textures").string(), tex}, false, tex},
    };
    // A file in the subfolder wood counts only when recursive is set. With two folders, the one
    // returned is the one holding the output, here tex, not the textures listed first.
    for (const auto& c : cases) {
        EXPECT_EQ(folderReadInto(c.output.string(), c.folders, c.recursive), c.found)
            << c.output << (c.recursive ? " (recursive)" : "");
    }
    // A path through a symlink to tex still counts as inside tex, so the check goes by the folder
    // the path reaches, not by its text.
    fs::create_directory_symlink(dir / "tex", dir / "linked");
    EXPECT_EQ(folderReadInto((dir / "linked" / "new.png").string(), {tex}, false), tex)
        << "through a link to the folder";
}

// inputNamed hands back the matching entry of inputs as it was given (inputs[1]), even when the
// output is spelled with ".". isSameFile also matches two paths to a file that does not exist once
// ".." is taken out.
TEST_F(OutputSafety, AnOutputThatIsAnInputIsFoundByAnySpelling) {
    writeText(dir / "a.png", "a");
    const std::vector<std::string> inputs = {(dir / "b.png").string(), (dir / "a.png").string()};
    EXPECT_EQ(inputNamed((dir / "." / "a.png").string(), inputs), inputs[1]);
    EXPECT_EQ(inputNamed((dir / "c.png").string(), inputs), "");
    EXPECT_TRUE(isSameFile((dir / "b.png").string(), (dir / "x" / ".." / "b.png").string()))
        << "files that do not exist yet, by their paths";
}

TEST_F(OutputSafety, AFolderThatTakesNoFilesIsToldWithTheSystemsReason) {
    std::string error;
    EXPECT_TRUE(folderTakesFiles((dir / "p.png").string(), error)) << error;
    // Comparing dir's iterator with the end iterator asserts that dir is empty, so the check above
    // leaves no file of its own behind.
    EXPECT_EQ(fs::directory_iterator(dir), fs::directory_iterator()) << "nothing left behind";
    EXPECT_FALSE(folderTakesFiles((dir / "none" / "p.png").string(), error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
    // A path naming an existing folder, rather than a file in one, is refused.
    EXPECT_FALSE(folderTakesFiles(dir.string(), error));
    // Root can create files whatever a folder's permission bits say, so the locked case is only
    // checked for other users.
    if (geteuid() != 0) {
        fs::create_directories(dir / "locked");
        // Read and search only: the folder can be listed, but no file can be made in it, which
        // gives the system's "Permission denied". The fixture's destructor adds owner rights to
        // dir before removing it.
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(folderTakesFiles((dir / "locked" / "p.png").string(), error));
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    }
}

TEST_F(OutputSafety, APictureOutputIsCheckedForEachWayOfLosingAFile) {
    writeText(dir / "in.png", "x");
    const std::vector<std::string> images = {(dir / "in.png").string()};
    std::string error;
    EXPECT_TRUE(pictureOutputIsSafe((dir / "out.png").string(), images, {}, false, error));
    // Each refusal has its own phrase in error: an extension outside the allowed list, an output
    // that is one of the images, or an output in a folder read.
    EXPECT_FALSE(pictureOutputIsSafe((dir / "out.gif").string(), images, {}, false, error));
    EXPECT_NE(error.find("must end in one of"), std::string::npos) << error;
    EXPECT_FALSE(pictureOutputIsSafe((dir / "in.png").string(), images, {}, false, error));
    EXPECT_NE(error.find("is one of the images read"), std::string::npos) << error;
    // out.png would land directly in dir, which is given here as a folder read.
    EXPECT_FALSE(
        pictureOutputIsSafe((dir / "out.png").string(), images, {dir.string()}, false, error));
    EXPECT_NE(error.find("would be written into"), std::string::npos) << error;
}

} // namespace
