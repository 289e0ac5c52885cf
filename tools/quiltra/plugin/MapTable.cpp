/*
 * Fills a map's table of sub-maps with bitmap textures for the given files and reads that table
 * back. Where _WIN32 is not defined, fillTable presses the map's own "Open files" button on a
 * prepared file dialog when every file fits it. Otherwise it creates one bitmap texture per file
 * and appends each to the table. forEachEntry walks the table for tableFiles, which lists each
 * entry's file, and for sayFilesAreLinear, which sets the colour space of entries whose files the
 * caller calls linear.
 */
#include "tools/quiltra/plugin/MapTable.h"

#include "host/bitmaps/BitmapTexture.h"
#include "host/windows/FileDialog.h"
#include "imtl.h"
#include "iparamb2.h"
#include "iparamm2.h"
#include "maxapi.h"
#include "resources/ResourceIds.h"
#include "tools/quiltra/images/ImageNames.h"

#include <algorithm>
#include <filesystem>

#include <windows.h>

namespace {
// The table's parameter in the map's block.
constexpr ParamID kSubMapTable = 0;
} // namespace

void fillTable(Texmap& map, const std::vector<std::string>& files, TimeValue t) {
    if (files.empty()) {
        return;
    }
    std::vector<std::string> names;
    for (const std::string& file : files) {
        names.push_back(std::filesystem::path(file).filename().string());
    }
    GetCOREInterface()->SetTime(t);
#if !defined(_WIN32)
    const std::filesystem::path folder = std::filesystem::path(files.front()).parent_path();
    // The dialog opens one folder, so every file must share the first file's folder and fit the
    // dialog's path limit; otherwise the loop below adds the textures one by one.
    const bool oneFolder =
        std::all_of(files.begin(), files.end(), [&folder](const std::string& file) {
            return std::filesystem::path(file).parent_path() == folder && openFilesTakes(file);
        });
    if (oneFolder) {
        IMtlParams editor;
        ParamDlg* dialog = map.CreateParamDlg(nullptr, &editor);
        auto* rollouts = static_cast<IAutoMParamDlg*>(dialog);
        if (rollouts && rollouts->GetMap()) {
            // The names are queued for the next file dialog before the button click opens it. A
            // first file given without a folder gives an empty folder, passed as ".".
            PickInNextFileDialog(folder.empty() ? "." : folder.string(), names);
            SendMessageA(rollouts->GetMap()->GetHWnd(), WM_COMMAND,
                         MAKEWPARAM(IDC_OPEN_FILES, BN_CLICKED), 0);
        }
        // The editor is deleted whether or not the button was reached, and the return skips the
        // per-file path either way.
        if (dialog) {
            dialog->DeleteThis();
        }
        return;
    }
#endif
    IParamBlock2* block = map.GetParamBlock(0);
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto* bitmap = static_cast<Texmap*>(
            GetCOREInterface()->CreateInstance(TEXMAP_CLASS_ID, Class_ID(BMTEX_CLASS_ID, 0)));
        // A file whose texture cannot be created is skipped, so the table can gain fewer entries
        // than there are files.
        if (!bitmap) {
            continue;
        }
        bitmap->SetName(names[i].c_str());
        bitmap->GetParamBlock(0)->SetValue(BitmapTexture::kFileName, t, files[i].c_str());
        // Appended after any entries the table already holds.
        block->Append(kSubMapTable, 1, &bitmap);
    }
}

namespace {

// The bitmap texture of each entry of the map's table, in order, with its
// file's name; a null block for an empty entry or one of another class.
void forEachEntry(Texmap& map, TimeValue t,
                  const std::function<void(IParamBlock2* bitmap, const MCHAR* file)>& visit) {
    IParamBlock2* block = map.GetParamBlock(0);
    // A map without a parameter block counts as an empty table.
    const int count = block ? block->Count(kSubMapTable) : 0;
    for (int i = 0; i < count; ++i) {
        Interval valid = FOREVER;
        Texmap* entry = nullptr;
        block->GetValue(kSubMapTable, t, entry, valid, i);
        IParamBlock2* bitmap = entry && entry->ClassID() == Class_ID(BMTEX_CLASS_ID, 0)
                                   ? entry->GetParamBlock(0)
                                   : nullptr;
        const MCHAR* name = nullptr;
        if (bitmap) {
            bitmap->GetValue(BitmapTexture::kFileName, t, name, valid);
        }
        visit(bitmap, name);
    }
}

} // namespace

std::vector<std::string> tableFiles(Texmap& map, TimeValue t) {
    std::vector<std::string> files;
    forEachEntry(map, t,
                 [&files](IParamBlock2*, const MCHAR* file) { files.push_back(file ? file : ""); });
    return files;
}

void sayFilesAreLinear(Texmap& map, TimeValue t,
                       const std::function<bool(const std::string&)>& isLinear) {
    forEachEntry(map, t, [t, &isLinear](IParamBlock2* bitmap, const MCHAR* file) {
        if (bitmap && file && isLinear(file)) {
            // Only bitmap entries that have a file are offered to isLinear; other entries and
            // non-linear files keep their colour-space value.
            bitmap->SetValue(BitmapTexture::kColorSpace, t, 1);
        }
    });
}
