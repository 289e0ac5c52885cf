// "Open files": the table of sub-maps replaced by one new bitmap texture per
// file picked in the file dialog.
#include "bmmlib.h"
#include "editor/FileDialog.h"
#include "editor/FileList.h"
#include "maxapi.h"
#include "texmap/ParamIds.h"
#include "texmap/Quiltra.h"

#include <cstdlib>
#include <cstring>

namespace {

// Room for the names of a few thousand files picked at once.
const DWORD kFileListSize = 260000;
const DWORD kOpenFlags =
    OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;

// A buffer of zeros from the system, freed when it goes.
class ZeroedBuffer {
  public:
    explicit ZeroedBuffer(std::size_t size) : bytes(static_cast<char*>(std::calloc(size, 1))) {}
    ~ZeroedBuffer() { std::free(bytes); }
    char* get() const { return bytes; }

  private:
    ZeroedBuffer(const ZeroedBuffer&);
    ZeroedBuffer& operator=(const ZeroedBuffer&);

    char* bytes;
};

} // namespace

void Quiltra::OpenFiles(HWND owner) {
    if (!pblock) {
        return;
    }
    // Zeroed whole, not only its first character (no file name to start
    // with): whatever the dialog leaves unterminated ends within the buffer
    // at a known place. Fresh zero pages from the system, so that the part
    // of the buffer the dialog does not write costs nothing.
    const ZeroedBuffer fileList(kFileListSize);
    if (!fileList.get()) {
        return;
    }
    char directory[MAX_PATH];
    char path[MAX_PATH];

    FilterList filter;
    filter.Append("All files");
    filter.Append("*.*");
    filter.Append("");
    filter.Append("");

    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.lpstrFile = fileList.get();
    request.nMaxFile = kFileListSize;
    request.lpstrTitle = "Open file(s)";
    request.Flags = kOpenFlags;
    request.FlagsEx = OFN_EX_NOPLACESBAR;
    if (!ShowOpenFileDialog(request)) {
        return;
    }

    // A directory or a path longer than the system's paths leaves its files out.
    const bool directoryFits =
        ReadDirectory(fileList.get(), kFileListSize, request.nFileOffset, directory, MAX_PATH);
    Interface* core = GetCOREInterface();
    const TimeValue t = core->GetTime();
    // The table is emptied when the first texture is there to take its
    // place: when not one file can be added, the user keeps the list, as
    // after a cancelled dialog.
    bool emptied = false;
    PickedNames names(fileList.get(), kFileListSize, request.nFileOffset);
    for (const char* name = names.Next(); name; name = names.Next()) {
        if (!directoryFits || !ComposePath(directory, name, kPathSeparator, path, MAX_PATH)) {
            continue;
        }
        Texmap* bitmap = static_cast<Texmap*>(
            core->CreateInstance(TEXMAP_CLASS_ID, Class_ID(BMTEX_CLASS_ID, 0)));
        if (!bitmap) {
            continue;
        }
        if (!emptied) {
            pblock->ZeroCount(submaps);
            emptied = true;
        }
        bitmap->SetName(name);
        if (IParamBlock2* bitmapBlock = bitmap->GetParamBlock(0)) {
            bitmapBlock->SetValue(kBitmapFileNameParam, t, path, 0);
        }
        pblock->Append(submaps, 1, &bitmap, 0);
    }
    if (!emptied) {
        return;
    }
    // Every entry is a new texture with the host's defaults: the update
    // pushes the map's filtering and blur to them, changed or not.
    lastFiltering = kNothingPushed;
    Interval valid = FOREVER;
    Update(t, valid);
}
