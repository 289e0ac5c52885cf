#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class NothingLost : public ToolTest {
  protected:
    NothingLost() : images(writeSolids(dir / "images", 2)) {}

    std::vector<std::string> images; // red, green
};

// The README's own example with images that do not exist: no picture of
// black over the last good one, a line for each file and a failure.
TEST_F(NothingLost, ARunThatCanReadNoImageFailsAndKeepsTheOutput) {
    const fs::path out = dir / "preview.png";
    ASSERT_EQ(runTool({"render", "-o", out.string(), "--size", "32x24", "--quiet"}).status, 0);
    const std::string before = fileBytes(out);
    const ToolRun run = runTool({"render", (dir / "a.png").string(), (dir / "b.png").string(),
                                 (dir / "c.png").string(), "-o", out.string(), "--quiet"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errLines.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(run.errLines[i].find("No such file or directory"), std::string::npos)
            << run.errLines[i];
    }
    EXPECT_NE(run.errLines[3].find("no image could be read"), std::string::npos);
    EXPECT_EQ(fileBytes(out), before);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"images", "preview.png"}));

    // Files that open but fail as they are read are found by the render.
    const std::string good = fileBytes(images[0]);
    std::ofstream(dir / "cut.png", std::ios::binary) << good.substr(0, good.size() - 20);
    const ToolRun cut =
        runTool({"render", (dir / "cut.png").string(), "-o", out.string(), "--quiet"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(fileBytes(out), before);
}

TEST_F(NothingLost, AnOutputThatIsAnInputIsRefused) {
    const std::string red = fileBytes(images[0]);
    const std::vector<std::vector<std::string>> cases = {
        {images[0], images[1], "-o", images[0]},
        {images[0], "-o", (dir / "images" / ".." / "images" / "1-red.png").string()},
        {"--dir", (dir / "images").string(), "-o", images[0]},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", "--quiet"};
        args.insert(args.end(), c.begin(), c.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.errLines.size(), 1u);
        EXPECT_NE(run.errLines[0].find("is one of the images read"), std::string::npos)
            << run.errLines[0];
    }
    EXPECT_EQ(fileBytes(images[0]), red);
    EXPECT_EQ(filesIn(dir / "images"), (std::vector<std::string>{"1-red.png", "2-green.png"}));
}

// Hidden files in a folder of textures are none, and among them the partial
// files of runs writing there.
TEST_F(NothingLost, HiddenFilesAreNoTextures) {
    const fs::path folder = dir / "images";
    writeSolid(folder / ".hidden.png", {0.0f, 0.0f, 1.0f});
    std::ofstream(folder / ".preview.partial-99.png") << "a partial file of another run";
    const fs::path out = dir / "preview.png";
    const ToolRun run = runTool({"render", "--dir", folder.string(), "--scene", "grid", "--view",
                                 "flat", "--size", "320x240", "-o", out.string()});
    ASSERT_EQ(run.status, 0) << (run.errLines.empty() ? "" : run.errLines[0]);
    EXPECT_TRUE(run.errLines.empty());
    EXPECT_NE(run.out.find(" of 2 on "), std::string::npos) << run.out;
    const std::vector<Rgb> tiles = tileColours(readImage(out));
    EXPECT_EQ(std::set<Rgb>(tiles.begin(), tiles.end()),
              (std::set<Rgb>{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}))
        << "nothing of the hidden blue image";
}

// A picture written into a folder of textures would be one of its images the
// next time: the first run that would write it there is refused, by any
// spelling of the folder, render and preview alike, and with --recursive a
// sub-folder too. Beside the folder, or with the images given one by one,
// the picture is written.
TEST_F(NothingLost, AnOutputIntoAFolderReadIsRefusedOnTheFirstRun) {
    const fs::path folder = dir / "images";
    fs::create_directories(folder / "more");
    writeSolid(folder / "more" / "blue.png", {0.0f, 0.0f, 1.0f});
    const std::string into = (folder / "new.png").string();
    const std::vector<std::vector<std::string>> refused = {
        {"render", "--dir", folder.string(), "--size", "32x24", "-o", into},
        {"render", "--dir", (dir / "." / "images" / "").string(), "--size", "32x24", "-o", into},
        {"preview", "--dir", folder.string(), "--size", "32", "-o", into},
        {"render", "--dir", folder.string(), "--recursive", "--size", "32x24", "-o",
         (folder / "more" / "new.png").string()},
    };
    for (const std::vector<std::string>& args : refused) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << args[2];
        ASSERT_EQ(run.errLines.size(), 1u) << args[2];
        EXPECT_NE(run.errLines[0].find("would be written into"), std::string::npos)
            << run.errLines[0];
        EXPECT_NE(run.errLines[0].find("--dir"), std::string::npos) << run.errLines[0];
    }
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"1-red.png", "2-green.png", "more"}));
    EXPECT_EQ(filesIn(folder / "more"), std::vector<std::string>{"blue.png"});

    const fs::path beside = dir / "new.png";
    EXPECT_EQ(runTool({"render", "--dir", folder.string(), "--size", "32x24", "-o", beside.string(),
                       "--quiet"})
                  .status,
              0);
    EXPECT_EQ(runTool({"render", "--dir", folder.string(), "--size", "32x24", "-o",
                       (folder / "more" / "new.png").string(), "--quiet"})
                  .status,
              0)
        << "a sub-folder not read";
    EXPECT_EQ(runTool({"render", images[0], "--size", "32x24", "-o",
                       (folder / "given.png").string(), "--quiet"})
                  .status,
              0)
        << "images given one by one, no folder read";
}

// An output folder that takes no files is found before the render, with the
// system's reason, and the message names the output, not a hidden file.
TEST_F(NothingLost, AnUnwritableFolderIsFoundBeforeTheRender) {
    struct Case {
        std::string output;
        std::string reason;
    };
    std::vector<Case> cases = {{"/sys/quiltra-preview.png", "Permission denied"}};
    if (geteuid() != 0) {
        fs::create_directories(dir / "locked");
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({(dir / "locked" / "preview.png").string(), "Permission denied"});
    }
    for (const Case& c : cases) {
        // Too large to render in the time a test has: the check comes first.
        const ToolRun run =
            runTool({"render", images[0], "-o", c.output, "--size", "16384x16384", "--quiet"});
        EXPECT_EQ(run.status, 2) << c.output;
        ASSERT_EQ(run.errLines.size(), 1u) << c.output;
        EXPECT_NE(run.errLines[0].find(c.reason), std::string::npos) << run.errLines[0];
        EXPECT_NE(run.errLines[0].find(fs::path(c.output).parent_path().string()),
                  std::string::npos)
            << run.errLines[0];
        EXPECT_EQ(run.errLines[0].find(".partial"), std::string::npos) << run.errLines[0];
        EXPECT_FALSE(fs::exists(c.output));
    }
}

// Interrupted while it writes its picture, the tool removes the partial
// file and ends as the signal ends it.
TEST_F(NothingLost, AnInterruptedRunLeavesNoPartialFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const fs::path folder = dir / ("out-" + std::to_string(signal));
        fs::create_directories(folder);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string out = (folder / "big.png").string();
            execl(QUILTRA_TOOL, QUILTRA_TOOL, "render", images[0].c_str(), images[1].c_str(),
                  "--scene", "grid", "--size", "4000x3000", "--threads", "2", "--quiet", "-o",
                  out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits for the partial file to fill (empty, it is the check that
        // the folder takes files), then interrupts.
        bool seen = false;
        int status = 0;
        pid_t ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!seen && (ended = waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            for (const std::string& name : filesIn(folder)) {
                std::error_code gone;
                seen = seen || (name.find(".partial-") != std::string::npos &&
                                fs::file_size(folder / name, gone) > 0 && !gone);
            }
            if (!seen) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        if (seen) {
            kill(child, signal);
        }
        if (ended == 0) {
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        ASSERT_TRUE(seen) << "the partial file was not seen before the run ended";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "ended by the signal; status " << status;
        EXPECT_TRUE(filesIn(folder).empty()) << "left behind: " << filesIn(folder).front();
    }
}

} // namespace
