// The tool on a terminal, as a user sees it: the progress bar, then the
// summary on a line of its own.
#include "tests/tools/ToolFixture.h"

#include <cerrno>
#include <string>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Terminal : public ToolTest {};

// Everything the tool writes to a terminal, both streams, until it ends.
std::string onATerminal(const std::vector<std::string>& args, int& status) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        std::vector<char*> argv = {const_cast<char*>(QUILTRA_TOOL)};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(QUILTRA_TOOL, argv.data());
        _exit(127);
    }
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t read = ::read(terminal, buffer, sizeof buffer);
        if (read > 0) {
            seen.append(buffer, static_cast<std::size_t>(read));
        } else if (read == 0 || errno != EINTR) {
            break; // the child closed its side: EIO
        }
    }
    close(terminal);
    waitpid(child, &status, 0);
    return seen;
}

// The bar, drawn over itself with carriage returns, is finished on its own
// line before the summary is printed, and not drawn again after it.
TEST_F(Terminal, TheSummaryFollowsTheFinishedProgressBar) {
    const std::string out = (dir / "big.png").string();
    int status = -1;
    const std::string seen =
        onATerminal({"render", "--size", "1600x1200", "--threads", "2", "-o", out}, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    const std::size_t bar = seen.find("Rendering [");
    ASSERT_NE(bar, std::string::npos) << "the render took long enough to show its bar:\n" << seen;
    const std::size_t summary = seen.find(out + ": 1600x1200, planks keyed by object: ");
    ASSERT_NE(summary, std::string::npos) << seen;
    EXPECT_EQ(seen.substr(summary - 2, 2), "\r\n") << "the summary starts a line:\n" << seen;
    EXPECT_NE(seen.rfind("] 100%", summary), std::string::npos) << "the bar ends complete";
    EXPECT_EQ(seen.find("Rendering", summary), std::string::npos) << "no bar after the summary:\n"
                                                                  << seen.substr(summary);
}

} // namespace
