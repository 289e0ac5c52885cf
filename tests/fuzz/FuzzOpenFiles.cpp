// The file dialog's result as "Open files" reads it: any bytes, any name
// offset, any length up to and past the file buffer's 260000 characters.
// Whatever the dialog wrote, no buffer is read or written past its end, and
// every sub-map made has a name and a path that fit the system's paths.
//
// The host's bitmap texture is stood in for by one that reads nothing: its
// file name goes to one block that all of them share, whose every change is
// checked. So an input costs what reading the dialog's result and filling
// the table cost, however many files it names, and not the reading of as
// many images.
#include "host/bitmaps/BitmapTexture.h"
#include "host/plugins/ClassDirectory.h"
#include "host/windows/FileDialog.h"
#include "iparamb2.h"
#include "library/QuiltraClassDesc.h"
#include "plugapi.h"
#include "texmap/ParamIds.h"
#include "texmap/Quiltra.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Checks the file name each time a texture's block is given one.
class PathCheck : public ReferenceMaker {
  public:
    SClass_ID SuperClassID() override { return 0x7E57; }
    Class_ID ClassID() override { return Class_ID(0x7E57, 0xF11E); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&,
                               RefMessage message) override {
        if (message != REFMSG_CHANGE) {
            return REF_SUCCEED;
        }
        const MCHAR* path = nullptr;
        Interval valid = FOREVER;
        auto* block = static_cast<IParamBlock2*>(target);
        if (block->LastNotifyParamID() == BitmapTexture::kFileName &&
            (!block->GetValue(BitmapTexture::kFileName, 0, path, valid) || !path ||
             std::strlen(path) >= MAX_PATH)) {
            __builtin_trap();
        }
        return REF_SUCCEED;
    }
};

IParamBlock2* sharedBlock() {
    static IParamBlock2* block = [] {
        IParamBlock2* made =
            CreateParameterBlock2(GetBitmapTexDesc()->GetParamBlockDesc(0), nullptr);
        // Held for the whole run, never deleted.
        static PathCheck* check = new PathCheck();
        check->ReplaceReference(0, made);
        return made;
    }();
    return block;
}

class StandInBitmap : public Texmap {
  public:
    Class_ID ClassID() override { return Class_ID(BMTEX_CLASS_ID, 0); }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? sharedBlock() : nullptr; }
    AColor EvalColor(ShadeContext&) override { return AColor(); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
};

class StandInBitmapDesc : public ClassDesc {
  public:
    int IsPublic() override { return FALSE; }
    void* Create(BOOL) override { return new StandInBitmap(); }
    const MCHAR* ClassName() override { return "Bitmap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(BMTEX_CLASS_ID, 0); }
    const MCHAR* Category() override { return ""; }
};

Quiltra* mapWithStandInBitmaps() {
    static StandInBitmapDesc standIn;
    UnregisterClassDesc(GetBitmapTexDesc());
    RegisterClassDesc(&standIn);
    return static_cast<Quiltra*>(quiltraDesc.Create(FALSE));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    WORD nameOffset = 0;
    std::memcpy(&nameOffset, data, sizeof nameOffset);
    // The third byte repeats the rest one to eight times and, with its top
    // bit set, fills the result with the last byte up to a length around the
    // buffer's end, within 32 characters of it on either side: short inputs
    // reach the end of the buffer without naming thousands of files.
    const int repeats = 1 + data[2] % 8;
    std::string bytes;
    for (int i = 0; i < repeats; ++i) {
        bytes.append(reinterpret_cast<const char*>(data + 3), size - 3);
    }
    if (data[2] >= 128) {
        const std::size_t length = 260000 - 32 + (data[2] >> 3) % 16 * 4;
        if (bytes.size() < length) {
            bytes.append(length - bytes.size(), bytes.empty() ? 'x' : bytes.back());
        }
    }

    static Quiltra* map = mapWithStandInBitmaps();
    IParamBlock2* block = map->GetParamBlock(0);
    Texmap* kept = new StandInBitmap();
    block->Append(submaps, 1, &kept);
    AnswerNextFileDialogWith(bytes, nameOffset);
    map->OpenFiles(nullptr);

    // Either the table is the new files' alone, or, when not one could be
    // added, it is the one it was.
    const int count = block->Count(submaps);
    for (int i = 0; i < count; ++i) {
        Texmap* entry = nullptr;
        Interval valid = FOREVER;
        block->GetValue(submaps, 0, entry, valid, i);
        if (entry == kept ? count != 1
                          : !entry || entry->GetName().isNull() ||
                                std::strlen(entry->GetName()) >= MAX_PATH) {
            __builtin_trap();
        }
    }
    // Everything this input made goes with it, so that the fuzzer sees no
    // memory held from one input to the next.
    block->ZeroCount(submaps);
    Interval valid = FOREVER;
    map->Update(0, valid);
    ResetFileDialogs();
    return 0;
}
