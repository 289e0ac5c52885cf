/*
 * Stands in for the system's open-file dialog off Windows. Callers queue answers in one
 * process-wide record. Each GetOpenFileNameA call logs its request, takes the oldest queued answer
 * and writes it into the caller's buffer. CommDlgExtendedError then reports the code the last call
 * set, which is 0 after a success or a cancel.
 */
#include <commdlg.h>

#if !defined(_WIN32)
#include "host/windows/FileDialog.h"

#include <cstring>
#include <deque>

namespace {

// One queued user action: picked false is a cancel. A raw answer copies bytes and nameOffset and
// ignores directory and names.
struct Answer {
    bool picked;
    std::string directory;
    std::vector<std::string> names;
    bool raw = false; // bytes and offset as given
    std::string bytes;
    WORD nameOffset = 0;
};

struct DialogRecord {
    std::deque<Answer> answers;
    std::vector<FileDialogRequest> requests;
    DWORD lastError = 0;
};

// The function-local static exists from first use; ResetFileDialogs replaces it whole, dropping
// queued answers, logged requests and the last error together.
DialogRecord& record() {
    static DialogRecord r;
    return r;
}

// Splits a double-null-terminated filter into separate strings. Each pass reads a description and
// then its pattern, so "Scenes\0*.scn\0\0" gives {"Scenes", "*.scn"}, and a null filter gives an
// empty list.
std::vector<std::string> readFilter(LPCSTR filter) {
    std::vector<std::string> strings;
    if (!filter) {
        return strings;
    }
    // Pairs of description and pattern; an empty description ends them.
    while (*filter) {
        strings.emplace_back(filter);
        filter += strings.back().size() + 1;
        strings.emplace_back(filter);
        filter += strings.back().size() + 1;
    }
    return strings;
}

BOOL fail(DWORD error) {
    record().lastError = error;
    return FALSE;
}

} // namespace

// For directory "/d" and names {"a.txt"}, text is "/d/a.txt\0\0" with fileOffset 3 and
// extensionOffset 5, just past the dot. A name without a dot points the extension offset at its
// terminator. For names {"a", "b"}, text is "/d\0a\0b\0\0" with fileOffset 3 and extensionOffset
// left at 0.
FileDialogResult LayOutFileDialogResult(const std::string& directory,
                                        const std::vector<std::string>& names, char separator) {
    FileDialogResult result{};
    if (names.size() == 1) {
        const bool joined = !directory.empty() && directory.back() == separator;
        result.text = joined ? directory : directory + separator;
        result.fileOffset = static_cast<WORD>(result.text.size());
        result.text += names.front();
        const std::size_t dot = names.front().rfind('.');
        result.extensionOffset = static_cast<WORD>(
            dot == std::string::npos ? result.text.size() : result.fileOffset + dot + 1);
        result.text += '\0';
    } else {
        result.text = directory + '\0';
        result.fileOffset = static_cast<WORD>(result.text.size());
        for (const std::string& name : names) {
            result.text += name + '\0';
        }
    }
    // This extra terminator closes the list, so one name ends in two nulls and several names end
    // with an empty string.
    result.text += '\0';
    return result;
}

void PickInNextFileDialog(const std::string& directory, const std::vector<std::string>& names) {
    record().answers.push_back(Answer{true, directory, names, false, {}, 0});
}

void CancelNextFileDialog() {
    record().answers.push_back(Answer{false, {}, {}, false, {}, 0});
}

void AnswerNextFileDialogWith(const std::string& bytes, WORD nameOffset) {
    record().answers.push_back(Answer{true, {}, {}, true, bytes, nameOffset});
}

std::vector<FileDialogRequest> FileDialogRequests() {
    return record().requests;
}

void ResetFileDialogs() {
    record() = DialogRecord{};
}

DWORD CommDlgExtendedError() {
    return record().lastError;
}

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    DialogRecord& r = record();
    // Cleared first, so a success or a cancel leaves no error from an earlier call.
    r.lastError = 0;
    if (!ofn) {
        return fail(CDERR_INITIALIZATION);
    }
    if (ofn->lStructSize != sizeof(OPENFILENAMEA) &&
        ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A) {
        return fail(CDERR_STRUCTSIZE);
    }
    // The request is logged before the buffer is checked, so a call refused for a missing or empty
    // buffer still appears in FileDialogRequests without using up an answer.
    FileDialogRequest asked{*ofn, readFilter(ofn->lpstrFilter), ofn->lpstrTitle != nullptr,
                            ofn->lpstrTitle ? ofn->lpstrTitle : "",
                            ofn->lpstrFile ? ofn->lpstrFile[0] : '\0'};
    r.requests.push_back(asked);
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        return fail(CDERR_INITIALIZATION);
    }
    if (r.answers.empty()) {
        return fail(CDERR_DIALOGFAILURE);
    }
    // Taken off the queue before it is checked, so an answer that is rejected below is still used
    // up.
    const Answer answer = r.answers.front();
    r.answers.pop_front();
    if (!answer.picked) {
        return FALSE;
    }
    if (answer.raw) {
        // Raw bytes go in exactly as given: no terminator is added and the extension offset is 0.
        if (answer.bytes.size() > ofn->nMaxFile) {
            return fail(FNERR_BUFFERTOOSMALL);
        }
        std::memcpy(ofn->lpstrFile, answer.bytes.data(), answer.bytes.size());
        ofn->nFileOffset = answer.nameOffset;
        ofn->nFileExtension = 0;
        return TRUE;
    }
    // A dialog that was not asked for several files cannot return several.
    const DWORD multiple = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    // An empty name list, or several names without both multiselect flags, fails as a dialog
    // failure.
    if (answer.names.empty() || (answer.names.size() > 1 && (ofn->Flags & multiple) != multiple)) {
        return fail(CDERR_DIALOGFAILURE);
    }
    const FileDialogResult result =
        LayOutFileDialogResult(answer.directory, answer.names, kHostPathSeparator);
    // The size needed counts every terminator; for "/d/a.txt\0\0" that is 10 bytes.
    if (result.text.size() > ofn->nMaxFile) {
        // As the system does: the first two bytes tell the size needed.
        if (ofn->nMaxFile >= 2) {
            const WORD needed = static_cast<WORD>(result.text.size());
            std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
        }
        return fail(FNERR_BUFFERTOOSMALL);
    }
    std::memcpy(ofn->lpstrFile, result.text.data(), result.text.size());
    ofn->nFileOffset = result.fileOffset;
    ofn->nFileExtension = result.extensionOffset;
    return TRUE;
}
#endif
