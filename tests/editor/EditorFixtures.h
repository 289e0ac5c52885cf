/*
 * Shared fixtures for the editor tests. EditorTest gives each test a fresh map. It clears the file
 * dialog and shell records on both sides of the test and sets the host's time back to zero. It
 * also offers readers for the map's table, the copy the last update made, and a bitmap texture's
 * file name, filtering, blur and load count. RefusingBitmapDesc takes the bitmap texture class's
 * place while it lives, returns null for the creations listed, and puts the host's class back when
 * destroyed.
 */
#pragma once

#include "host/bitmaps/BitmapTexture.h"
#include "host/plugins/ClassDirectory.h"
#include "host/windows/FileDialog.h"
#include "host/windows/Shell.h"
#include "iparamb2.h"
#include "maxapi.h"
#include "stdmat.h"
#include "texmap/ParamIds.h"
#include "texmap/Quiltra.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// A map as the editor edits it, deleted at the end, with the host's dialog
// and shell records cleared before and after.
class EditorTest : public ::testing::Test {
  protected:
    // Clearing first keeps a request or shell call left by an earlier test in the same process out
    // of this test's counts.
    EditorTest() {
        ResetFileDialogs();
        ResetShellExecute();
    }
    ~EditorTest() override {
        // The map goes before the records are cleared. The time is reset to zero so a test that
        // moves the clock does not shift the next test's updates.
        map->DeleteMe();
        ResetFileDialogs();
        ResetShellExecute();
        GetCOREInterface()->SetTime(0);
    }

    // The entries of map's table, in order.
    static std::vector<Texmap*> table(Quiltra* m) {
        std::vector<Texmap*> entries;
        // Reads each entry by index at time 0. An empty entry stays nullptr in the result, so the
        // vector's size and positions match the block's count exactly.
        for (int i = 0; i < m->pblock->Count(submaps); ++i) {
            Texmap* entry = nullptr;
            Interval any = FOREVER;
            m->pblock->GetValue(submaps, 0, entry, any, i);
            entries.push_back(entry);
        }
        return entries;
    }
    std::vector<Texmap*> table() const { return table(map); }
    // The copy of the table the last update made.
    std::vector<Texmap*> copy() const {
        // Reads the map's shading arrays, so the result shows what the last Update took in. This
        // can differ from table() until the next update.
        return std::vector<Texmap*>(map->shading.subMaps,
                                    map->shading.subMaps + map->shading.subMapCount);
    }
    void update() {
        Interval valid = FOREVER;
        map->Update(GetCOREInterface()->GetTime(), valid);
    }

    static std::string fileNameOf(Texmap* bitmap) {
        const MCHAR* name = nullptr;
        Interval any = FOREVER;
        bitmap->GetParamBlock(0)->GetValue(BitmapTexture::kFileName, 0, name, any);
        // A null name reads as an empty string, so comparisons with std::string never dereference
        // null.
        return name ? name : "";
    }
    static int filteringOf(Texmap* bitmap) {
        // Starts at -1 so a failed read leaves a value unlike the filtering values the tests
        // compare.
        int filteringValue = -1;
        Interval any = FOREVER;
        bitmap->GetParamBlock(0)->GetValue(BitmapTexture::kFiltering, 0, filteringValue, any);
        return filteringValue;
    }
    static float blurOf(Texmap* bitmap) {
        // Casts the texture's UV generator to StdUVGen and reads its blur at time 0.
        return static_cast<StdUVGen*>(bitmap->GetTheUVGen())->GetBlur(0);
    }
    static int loadsOf(Texmap* bitmap) { return static_cast<BitmapTexture*>(bitmap)->LoadCount(); }

    Quiltra* map = new Quiltra();
};

// Stands in for the host's bitmap texture class and refuses to make the
// objects whose turn is listed (0 for the first asked for).
class RefusingBitmapDesc : public ClassDesc2 {
  public:
    explicit RefusingBitmapDesc(std::vector<int> refused) : refusedTurns(std::move(refused)) {
        // The host's descriptor is taken out before this one goes in, so requests for the bitmap
        // class reach this object until the destructor puts the host's back.
        UnregisterClassDesc(GetBitmapTexDesc());
        RegisterClassDesc(this);
    }
    ~RefusingBitmapDesc() override {
        UnregisterClassDesc(this);
        RegisterClassDesc(GetBitmapTexDesc());
    }

    int IsPublic() override { return TRUE; }
    void* Create(BOOL loading) override {
        // turns counts every Create call, refused or not. With refusedTurns {1, 3}, calls 0, 2 and
        // 4 get real textures and calls 1 and 3 get nullptr.
        const int turn = turns++;
        for (const int refused : refusedTurns) {
            if (refused == turn) {
                return nullptr;
            }
        }
        // Accepted turns go to the host's own descriptor, so what is made is the host's bitmap
        // texture.
        return GetBitmapTexDesc()->Create(loading);
    }
    const MCHAR* ClassName() override { return "Bitmap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(BMTEX_CLASS_ID, 0); }
    const MCHAR* Category() override { return ""; }

  private:
    std::vector<int> refusedTurns;
    int turns = 0;
};
