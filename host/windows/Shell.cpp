/*
 * Stands in for ShellExecuteA where the system has none: each call is appended to one process-wide
 * record, which tests read back, reset or set the answer of.
 */
#include "host/windows/Shell.h"

#include <shellapi.h>

#if !defined(_WIN32)
namespace {

constexpr INT_PTR kStarted = 42;

struct ShellRecord {
    std::vector<ShellExecuteCall> calls;
    // Above 32, so a caller reads the call as started.
    INT_PTR result = kStarted;
};

ShellRecord& record() {
    static ShellRecord r;
    return r;
}

std::optional<std::string> copied(LPCSTR s) {
    return s ? std::optional<std::string>(s) : std::nullopt;
}

} // namespace

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCmd) {
    ShellRecord& r = record();
    r.calls.push_back(ShellExecuteCall{hwnd, copied(operation), copied(file), copied(parameters),
                                       copied(directory), showCmd});
    return reinterpret_cast<HINSTANCE>(r.result);
}

std::vector<ShellExecuteCall> ShellExecuteCalls() {
    return record().calls;
}

void ResetShellExecute() {
    // Puts the answer back to kStarted as well as emptying the calls.
    record() = ShellRecord{};
}

void SetShellExecuteResult(INT_PTR result) {
    record().result = result;
}
#endif
