/*
 * Keeps a private copy of the user's stderr and points descriptor 2 at the null device, so that
 * only lines written through UserErrors reach the user. tell writes each line with a prefix naming
 * the tool and, once NameCommandInMessages has run, the command. The macros pick the Windows
 * runtime's or POSIX names for the same descriptor calls.
 */
#include "tools/quiltra/reports/Messages.h"

#include <cstdint>

#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
#define QUILTRA_DUP _dup
#define QUILTRA_DUP2 _dup2
#define QUILTRA_OPEN _open
#define QUILTRA_CLOSE _close
#define QUILTRA_FDOPEN _fdopen
constexpr const char* kNowhere = "NUL";
#else
#include <unistd.h>
#define QUILTRA_DUP dup
#define QUILTRA_DUP2 dup2
#define QUILTRA_OPEN open
#define QUILTRA_CLOSE close
#define QUILTRA_FDOPEN fdopen
constexpr const char* kNowhere = "/dev/null";
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {
std::FILE* userErrors = nullptr;
std::string prefix = "quiltra: ";

void tell(const std::string& line) {
    // One write, so that lines of several threads do not mix.
    const std::string whole = prefix + line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), UserErrors());
    std::fflush(UserErrors());
}

} // namespace

void KeepLibraryMessagesFromUser() {
    // Once redirected, further calls do nothing.
    if (userErrors) {
        return;
    }
    // Text already buffered on stderr goes to the user before descriptor 2 is pointed elsewhere.
    std::fflush(stderr);
    const int user = QUILTRA_DUP(2);
    if (user < 0) {
        return;
    }
    std::FILE* stream = QUILTRA_FDOPEN(user, "w");
    const int nowhere = QUILTRA_OPEN(kNowhere, O_WRONLY);
    // On any failure everything opened is closed and descriptor 2 is left as it was. fclose also
    // closes user, hence the else.
    if (!stream || nowhere < 0) {
        if (stream) {
            std::fclose(stream);
        } else {
            QUILTRA_CLOSE(user);
        }
        if (nowhere >= 0) {
            QUILTRA_CLOSE(nowhere);
        }
        return;
    }
    // Unbuffered, as stderr is: a line is out before anything that follows.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    // From here on, anything written to descriptor 2 is discarded, while stream still reaches the
    // user's stderr through the copy.
    QUILTRA_DUP2(nowhere, 2);
    QUILTRA_CLOSE(nowhere);
    userErrors = stream;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's reports go to the copy too, so they are not lost.
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(user)));
#endif
}

std::FILE* UserErrors() {
    return userErrors ? userErrors : stderr;
}

void NameCommandInMessages(const std::string& command) {
    prefix = "quiltra " + command + ": ";
}

void TellError(const std::string& text) {
    tell(text);
}

void TellWarning(const std::string& text) {
    tell("warning: " + text);
}
