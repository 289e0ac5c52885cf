/*
 * Tests the host's file dialog: LayOutFileDialogResult building the text and offsets
 * GetOpenFileNameA returns, FilterList joining strings with their terminators, and
 * GetOpenFileNameA answering from a queue filled by PickInNextFileDialog and CancelNextFileDialog.
 * The fixture clears the queue and the recorded requests around each test, and FileDialogRequests
 * reads back what each call asked for.
 */
#include "host/windows/FileDialog.h"

#include "bmmlib.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(FileDialogLayout, LaysOutOneOrSeveralNamesAsTheSystemDialogDoes) {
    struct Case {
        const char* what;
        std::string directory;
        std::vector<std::string> names;
        char separator;
        std::string text;
        WORD fileOffset;
        WORD extensionOffset;
    };
    // One name gives its full path, the name's offset and the offset past its last dot, or of its
    // end; several give the directory, each name and a final extra terminator, with extension
    // offset 0. Example: "C:\\pics" and "a.jpg" put the name at 8 and its extension at 10. A
    // directory already ending in the separator gets no second one, so "/" with several names puts
    // them at 2, past its terminator.
    const Case cases[] = {
        {"one file: its full path", "C:\\pics", {"a.jpg"}, '\\', "C:\\pics\\a.jpg\0\0"s, 8, 10},
        {"one file in a root", "C:\\", {"a.jpg"}, '\\', "C:\\a.jpg\0\0"s, 3, 5},
        {"several: directory, then names",
         "C:\\pics",
         {"a.jpg", "b.jpg"},
         '\\',
         "C:\\pics\0a.jpg\0b.jpg\0\0"s,
         8,
         0},
        {"several in a root", "C:\\", {"a.jpg", "b.jpg"}, '\\', "C:\\\0a.jpg\0b.jpg\0\0"s, 4, 0},
        {"one file, slashes", "/pics", {"a.jpg"}, '/', "/pics/a.jpg\0\0"s, 6, 8},
        {"one file in the root, slashes", "/", {"a.jpg"}, '/', "/a.jpg\0\0"s, 1, 3},
        {"several, slashes", "/pics", {"a.jpg", "b.jpg"}, '/', "/pics\0a.jpg\0b.jpg\0\0"s, 6, 0},
        {"several in the root, slashes",
         "/",
         {"a.jpg", "b.jpg"},
         '/',
         "/\0a.jpg\0b.jpg\0\0"s,
         2,
         0},
        {"a name without extension: offset of its end",
         "/pics",
         {"README"},
         '/',
         "/pics/README\0\0"s,
         6,
         12},
        {"a backslash is no separator here", "/odd\\", {"a.jpg"}, '/', "/odd\\/a.jpg\0\0"s, 6, 8},
    };
    for (const Case& c : cases) {
        const FileDialogResult r = LayOutFileDialogResult(c.directory, c.names, c.separator);
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(r.fileOffset, c.fileOffset) << c.what;
        EXPECT_EQ(r.extensionOffset, c.extensionOffset) << c.what;
    }
}

TEST(FilterList, LaysStringsEndToEndWithTheirTerminators) {
    FilterList empty;
    // Even an empty list yields two terminators.
    EXPECT_EQ(std::string(static_cast<const char*>(empty), 2), "\0\0"s) << "no filter at all";

    FilterList filter;
    filter.Append("Images");
    filter.Append("*.png;*.jpg");
    // Empty strings add only their terminators: "Images" 7, the pattern 12 and two more make 21
    // characters.
    filter.Append("");
    filter.Append("");
    EXPECT_EQ(std::string(static_cast<const char*>(filter), 21), "Images\0*.png;*.jpg\0\0\0"s);
}

class FileDialog : public ::testing::Test {
  protected:
    // Each test starts with no queued answers, a 1000-byte buffer of 'x' so untouched bytes show,
    // and several files allowed.
    FileDialog() {
        ResetFileDialogs();
        buffer.assign(1000, 'x');
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT;
    }
    // Clearing again keeps leftover answers out of later tests.
    ~FileDialog() override { ResetFileDialogs(); }

    std::string result(std::size_t size) const { return std::string(buffer.data(), size); }

    std::vector<char> buffer;
    OPENFILENAMEA ofn = {};
};

TEST_F(FileDialog, AnswersAsToldInTurnAndRecordsEachRequest) {
    // The next three calls take these answers in order; a fourth finds none.
    PickInNextFileDialog("/pics", {"a.jpg", "b.jpg"});
    CancelNextFileDialog();
    PickInNextFileDialog("/pics", {"c.png"});

    const std::string filter = "All files\0*.*\0\0"s;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrTitle = "Pick";
    // The buffer's first character is recorded as firstFileChar.
    buffer[0] = '\0';
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(result(19), "/pics\0a.jpg\0b.jpg\0\0"s);
    EXPECT_EQ(ofn.nFileOffset, 6);
    EXPECT_EQ(ofn.nFileExtension, 0);

    // A cancel returns FALSE yet leaves the extended error at 0.
    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << "the user cancels";
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";

    ofn.lpstrTitle = nullptr;
    buffer[0] = 'q';
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(result(13), "/pics/c.png\0\0"s);
    EXPECT_EQ(ofn.nFileOffset, 6);
    EXPECT_EQ(ofn.nFileExtension, 8);

    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << "no answer left: the dialog cannot be shown";
    // An empty queue fails with CDERR_DIALOGFAILURE.
    EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);

    const std::vector<FileDialogRequest> requests = FileDialogRequests();
    // All four calls are recorded, the cancelled and failed ones too, with the filter split into
    // its strings.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].filter, (std::vector<std::string>{"All files", "*.*"}));
    EXPECT_TRUE(requests[0].hasTitle);
    EXPECT_EQ(requests[0].title, "Pick");
    EXPECT_EQ(requests[0].firstFileChar, '\0');
    EXPECT_EQ(requests[0].request.nMaxFile, 1000u);
    EXPECT_FALSE(requests[2].hasTitle);
    EXPECT_EQ(requests[2].firstFileChar, 'q');
}

TEST_F(FileDialog, AResultThatDoesNotFitFailsAndTellsTheSizeNeeded) {
    // "/pics\0a.jpg\0b.jpg\0\0" takes 19 characters.
    for (const DWORD room : {19u, 18u}) {
        PickInNextFileDialog("/pics", {"a.jpg", "b.jpg"});
        buffer.assign(1000, 'x');
        ofn.nMaxFile = room;
        const BOOL picked = GetOpenFileNameA(&ofn);
        if (room == 19) {
            EXPECT_TRUE(picked) << "an exact fit";
            EXPECT_EQ(result(19), "/pics\0a.jpg\0b.jpg\0\0"s);
        } else {
            EXPECT_FALSE(picked);
            EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
            WORD needed = 0;
            // On FNERR_BUFFERTOOSMALL the size needed is written as a WORD into the first two
            // bytes.
            std::memcpy(&needed, buffer.data(), sizeof needed);
            EXPECT_EQ(needed, 19);
            EXPECT_EQ(buffer[2], 'x') << "nothing else is written";
        }
        EXPECT_EQ(buffer[19], 'x') << "never past nMaxFile";
    }
}

TEST_F(FileDialog, RefusesRequestsItCannotServe) {
    PickInNextFileDialog("/pics", {"a.jpg"});
    // A structure too short is refused without using the queued answer, so the next call still
    // gets it.
    ofn.lStructSize = sizeof ofn - 4;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    EXPECT_TRUE(GetOpenFileNameA(&ofn)) << "the older, shorter structure is accepted";

    PickInNextFileDialog("/pics", {"a.jpg", "b.jpg"});
    ofn.lStructSize = sizeof ofn;
    // Without OFN_ALLOWMULTISELECT an answer with two names fails.
    ofn.Flags = OFN_EXPLORER;
    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << "several files from a single-file dialog";
    EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
}

} // namespace
