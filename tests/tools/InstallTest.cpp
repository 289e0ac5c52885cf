/*
 * Checks that the tool finds its plug-in, its sample textures and the host library relative to
 * where it lies rather than to the build folder. `expectWorksFrom` takes a tool binary and the
 * tree it should rely on, then asks it for `--version`, has it render with no images, and reads
 * `ldd`'s listing, checking each against that tree. One test installs with CMake and moves the
 * installed tree elsewhere, another copies the build's binaries out, and both end in that same
 * check.
 */
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <string>
#include <vector>

namespace {

class Install : public ToolTest {
  protected:
    // The tool, run from where it lies, renders with its own sample
    // textures, and the host library it links is the one beside it.
    void expectWorksFrom(const fs::path& tool, const fs::path& tree) {
        // The second line of `--version` names the plug-in's path, so it must lie under the tree
        // given.
        const ToolRun version = runProgram(tool.string(), {"--version"});
        ASSERT_EQ(version.status, 0) << version.out;
        EXPECT_NE(version.out.find("plug-in " + tree.string()), std::string::npos) << version.out;

        const fs::path out = dir / "out.png";
        const ToolRun render =
            runProgram(tool.string(), {"render", "--size", "64x48", "-o", out.string()});
        ASSERT_EQ(render.status, 0) << (render.errLines.empty() ? "" : render.errLines[0]);
        // No images are given, so " of 6 on " in the summary shows the six sample textures beside
        // the tool were found.
        EXPECT_NE(render.out.find(" of 6 on "), std::string::npos) << "the sample textures";
        fs::remove(out);

        // `ldd` prints each resolved library as "name => path"; every line naming libhost must
        // resolve into the tree.
        const ToolRun linked = runProgram("ldd", {tool.string()});
        for (const std::string& line : splitLines(linked.out)) {
            if (line.find("libhost") != std::string::npos) {
                EXPECT_NE(line.find("=> " + tree.string()), std::string::npos) << line;
            }
        }
        // No path of the build folder may appear in the listing at all.
        EXPECT_EQ(linked.out.find(QUILTRA_BUILD_DIR), std::string::npos) << linked.out;
    }
};

TEST_F(Install, VersionNamesTheToolAndThePlugIn) {
    const ToolRun run = runTool({"--version"});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0], "quiltra " QUILTRA_VERSION);
    EXPECT_EQ(lines[1].rfind("plug-in ", 0), 0u);
    EXPECT_NE(lines[1].find(": Varitile, version word 0x"), std::string::npos) << lines[1];

    // `QUILTRA_PLUGIN` points at a file that does not exist: the run fails with status 1, yet
    // still prints its own version first and then names the missing path.
    const ToolRun missing = runProgram(
        QUILTRA_TOOL, {"--version"}, "QUILTRA_PLUGIN=" + shellQuoted((dir / "none.dlt").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(splitLines(missing.out)[0], "quiltra " QUILTRA_VERSION);
    EXPECT_NE(missing.out.find((dir / "none.dlt").string()), std::string::npos) << missing.out;
}

// Installed, then the whole tree moved elsewhere: it works where it lands.
TEST_F(Install, TheInstalledTreeWorksWhereverItIsMoved) {
    const ToolRun installed = runProgram(
        CMAKE_COMMAND, {"--install", QUILTRA_BUILD_DIR, "--prefix", (dir / "installed").string()});
    ASSERT_EQ(installed.status, 0) << installed.out;
    const fs::path moved = dir / "somewhere" / "else";
    fs::create_directories(moved.parent_path());
    // Moving the tree after the install means a path fixed at install time would no longer lead
    // anywhere.
    fs::rename(dir / "installed", moved);
    EXPECT_TRUE(fs::exists(moved / "lib" / "quiltra" / "Quiltra.dlt"));
    expectWorksFrom(moved / "bin" / "quiltra", moved);
}

// The build's own folder of binaries, copied out of the build tree.
TEST_F(Install, TheBuildsBinariesWorkWhenCopied) {
    const fs::path bin = fs::path(QUILTRA_TOOL).parent_path();
    const fs::path copy = dir / "copy";
    fs::create_directories(copy);
    // The tool, the host library, the plug-in and the samples folder are copied; `recursive` lets
    // the samples folder come with its contents.
    for (const char* name : {"quiltra", "libhost.so", "Quiltra.dlt", "samples"}) {
        fs::copy(bin / name, copy / name, fs::copy_options::recursive);
    }
    expectWorksFrom(copy / "quiltra", copy);
}

} // namespace
