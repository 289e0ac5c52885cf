#include "host/bitmaps/BitmapTexture.h"
#include "host/paramblocks/ParamBlock2.h"
#include "host/scenes/SceneFile.h"
#include "imtl.h"
#include "inode.h"
#include "stdmat.h"
#include "tests/texmap/TexmapFixtures.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

class KeyedSample : public ShadeContext {
  public:
    explicit KeyedSample(int key) : node(static_cast<ULONG>(key)), face(key) { mtlNum = key; }
    INode* Node() override { return &node; }
    int FaceNumber() override { return face; }

  private:
    class Handle : public INode {
      public:
        explicit Handle(ULONG h) : handle(h) {}
        ULONG GetHandle() override { return handle; }

      private:
        ULONG handle;
    };
    Handle node;
    int face;
};

std::vector<AColor> renderSamples(Quiltra& map, int keys) {
    std::vector<AColor> samples;
    map.RenderBegin(0, 0);
    for (int key = 1; key <= keys; ++key) {
        KeyedSample sc(key);
        samples.push_back(map.EvalColor(sc));
    }
    map.RenderEnd(0);
    return samples;
}

// A sub-map that counts the instances alive, so that a test sees which ones
// nothing keeps any more.
class CountedMap : public RecordingMap {
  public:
    CountedMap() { ++live; }
    ~CountedMap() override { --live; }
    static Class_ID classId() { return Class_ID(0x7E57, 0xC0C0); }
    Class_ID ClassID() override { return classId(); }
    static int live;
};
int CountedMap::live = 0;

class CountedMapDesc : public RecordingMapDesc {
  public:
    void* Create(BOOL) override { return new CountedMap(); }
    Class_ID ClassID() override { return CountedMap::classId(); }
};

class SceneOfAMap : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterClassDesc(&recordingDesc);
        RegisterClassDesc(&countedDesc);
        RegisterClassDesc(&quiltraDesc);
    }
    static void TearDownTestSuite() {
        UnregisterClassDesc(&quiltraDesc);
        UnregisterClassDesc(&countedDesc);
        UnregisterClassDesc(&recordingDesc);
    }
    ~SceneOfAMap() override { std::remove(path.c_str()); }

    static RecordingMapDesc recordingDesc;
    static CountedMapDesc countedDesc;
    // CTest runs every test in a process of its own, side by side: each
    // gets a file of its own.
    const std::string path = ::testing::TempDir() + "texmap-scene-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".json";
};
RecordingMapDesc SceneOfAMap::recordingDesc;
CountedMapDesc SceneOfAMap::countedDesc;

TEST_F(SceneOfAMap, LoadedMapGivesTheSameSamples) {
    Quiltra* map = newMap();
    appendSubMap(*map, new RecordingMap(AColor(0.8f, 0.3f, 0.2f, 1.0f)));
    appendSubMap(*map, nullptr);
    appendSubMap(*map, new RecordingMap(AColor(0.3f, 0.6f, 0.8f, 1.0f)));
    IParamBlock2* block = map->GetParamBlock(0);
    block->SetValue(rnd_by, 0, 2);
    block->SetValue(seed, 0, 777);
    block->SetValue(rnd_gamma, 0, 0.3f);
    block->SetValue(rnd_hue, 0, 33.3f);
    block->SetValue(rnd_sat, 0, 21.0f);
    block->SetValue(occ_gamma, 0, 20.0f);
    block->SetValue(blur, 0, 2.5f);
    updateAt(*map, 0);
    const std::vector<AColor> before = renderSamples(*map, 500);

    std::string error;
    ASSERT_TRUE(SaveScene(path, map, error)) << error;
    map->DeleteMe();

    auto* loaded = dynamic_cast<Quiltra*>(LoadScene(path, error));
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->NumSubTexmaps(), 0) << "the first update rebuilds the copy";
    EXPECT_EQ(loaded->GetParamBlock(0)->Count(submaps), 3);
    updateAt(*loaded, 0);
    ASSERT_EQ(loaded->NumSubTexmaps(), 3);
    EXPECT_EQ(loaded->GetSubTexmap(1), nullptr);
    const std::vector<AColor> after = renderSamples(*loaded, 500);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i], before[i]) << "key " << i + 1;
    }
    loaded->DeleteMe();
}

// Saved while the copy of the table still held an entry that had left the
// table, the map's file holds that entry as a reference beyond the table.
// After loading and one update the map references exactly what it reports:
// the entry that had left goes, and is not kept unseen and unsaved.
TEST_F(SceneOfAMap, AfterLoadingAndAnUpdateTheMapReferencesWhatItReports) {
    Quiltra* map = newMap();
    for (const char* name : {"kept", "left"}) {
        Texmap* subMap = new CountedMap();
        subMap->SetName(name);
        appendSubMap(*map, subMap);
    }
    updateAt(*map, 0);
    map->GetParamBlock(0)->Delete(submaps, 1, 1);
    ASSERT_EQ(map->NumRefs(), 3) << "the copy holds the entry until the next update";
    std::string error;
    ASSERT_TRUE(SaveScene(path, map, error)) << error;
    map->DeleteMe();
    ASSERT_EQ(CountedMap::live, 0);

    auto* loaded = dynamic_cast<Quiltra*>(LoadScene(path, error));
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(CountedMap::live, 2) << "the file holds both";
    updateAt(*loaded, 0);
    EXPECT_EQ(loaded->GetParamBlock(0)->Count(submaps), 1);
    EXPECT_EQ(loaded->NumRefs(), 2);
    ASSERT_NE(loaded->GetReference(1), nullptr);
    EXPECT_STREQ(loaded->GetSubTexmap(0)->GetName(), "kept");
    EXPECT_EQ(CountedMap::live, 1) << "nothing the map reports holds the entry that had left";
    loaded->DeleteMe();
    EXPECT_EQ(CountedMap::live, 0);
}

// A scene file whose values lie outside their parameters' ranges, as an
// editor or a script may leave it: each comes into its range, and the load
// says so, naming the parameter and the value. Seed 0 above all would give
// every key the same pick.
TEST_F(SceneOfAMap, ValuesOutsideTheirRangesAreBroughtIntoItWithAWarning) {
    struct Case {
        ParamID id;
        const char* name;
        double stored;
        const char* told; // the value as the warning gives it
        float loaded;
    };
    const Case cases[] = {
        {seed, "seed", 0, "0", 1.0f},
        {seed, "seed", -5, "-5", 1.0f},
        {seed, "seed", 100000, "100000", 99999.0f},
        {rnd_hue, "rnd_hue", 9999, "9999", 360.0f},
        {all_hue, "all_hue", -9999.5, "-9999.5", -360.0f},
        {occ_gamma, "occ_gamma", 150, "150", 100.0f},
        {blur, "blur", 0, "0", 0.01f},
        {rnd_by, "rnd_by", 7, "7", 2.0f},
        {filtering, "filtering", -1, "-1", 0.0f},
    };
    Quiltra* map = newMap();
    std::string error;
    ASSERT_TRUE(SaveScene(path, map, error)) << error;
    map->DeleteMe();
    nlohmann::json scene;
    std::ifstream(path) >> scene;

    for (const Case& c : cases) {
        nlohmann::json changed = scene;
        for (auto& object : changed["objects"]) {
            if (!object["data"].contains("params")) {
                continue;
            }
            for (auto& param : object["data"]["params"]) {
                if (param["id"] == c.id) {
                    param["value"] = param["type"] == TYPE_INT
                                         ? nlohmann::json(static_cast<int>(c.stored))
                                         : nlohmann::json(c.stored);
                }
            }
        }
        std::ofstream(path, std::ios::trunc) << changed.dump(1);

        std::vector<std::string> warnings;
        auto* loaded = dynamic_cast<Quiltra*>(LoadScene(path, error, &warnings));
        ASSERT_NE(loaded, nullptr) << c.name << ": " << error;
        Interval valid = FOREVER;
        float value = 0.0f;
        if (loaded->GetParamBlock(0)->GetDesc()->GetParamDef(c.id).type == TYPE_INT) {
            int n = 0;
            loaded->GetParamBlock(0)->GetValue(c.id, 0, n, valid);
            value = static_cast<float>(n);
        } else {
            loaded->GetParamBlock(0)->GetValue(c.id, 0, value, valid);
        }
        EXPECT_EQ(value, c.loaded) << c.name << " " << c.stored;
        ASSERT_EQ(warnings.size(), 1u) << c.name << " " << c.stored;
        EXPECT_NE(warnings[0].find(c.name), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(std::string(" ") + c.told + " "), std::string::npos)
            << warnings[0];
        loaded->DeleteMe();
    }

    // The keys of an animated value, each on its own.
    nlohmann::json keyed = scene;
    for (auto& object : keyed["objects"]) {
        if (object["data"].contains("params")) {
            for (auto& param : object["data"]["params"]) {
                if (param["id"] == all_gamma) {
                    param["keys"] = {{{"t", 0}, {"value", -3.0}}, {{"t", 4800}, {"value", 2.0}}};
                }
            }
        }
    }
    std::ofstream(path, std::ios::trunc) << keyed.dump(1);
    std::vector<std::string> keyWarnings;
    auto* animated = dynamic_cast<Quiltra*>(LoadScene(path, error, &keyWarnings));
    ASSERT_NE(animated, nullptr) << error;
    ASSERT_EQ(keyWarnings.size(), 1u);
    EXPECT_NE(keyWarnings[0].find("all_gamma, key at 0: -3 "), std::string::npos) << keyWarnings[0];
    Interval valid = FOREVER;
    float gammaAtZero = -1.0f;
    animated->GetParamBlock(0)->GetValue(all_gamma, 0, gammaAtZero, valid);
    EXPECT_EQ(gammaAtZero, 0.0f);
    animated->DeleteMe();

    // Without a list to take them, the warnings go to the standard error,
    // one line each, with the file's name.
    ::testing::internal::CaptureStderr();
    Quiltra* fromFile = dynamic_cast<Quiltra*>(LoadScene(path, error));
    const std::string told = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(fromFile, nullptr) << error;
    EXPECT_NE(told.find(path + ": warning: "), std::string::npos) << told;
    EXPECT_NE(told.find("all_gamma"), std::string::npos) << told;
    fromFile->DeleteMe();

    // A file within every range loads without a word.
    std::ofstream(path, std::ios::trunc) << scene.dump(1);
    std::vector<std::string> none;
    Quiltra* clean = dynamic_cast<Quiltra*>(LoadScene(path, error, &none));
    ASSERT_NE(clean, nullptr) << error;
    EXPECT_TRUE(none.empty());
    clean->DeleteMe();
}

// A file that the first release (1.01) wrote: a named map over two bitmap
// textures and an empty entry, with an animated random gamma. Every stored
// value comes back, whatever the host's own numbers for classes and types.
TEST_F(SceneOfAMap, AFileOfTheFirstReleaseLoadsWithEveryValue) {
    const std::string file = std::string(QUILTRA_SCENES_DIR) + "/floor-tiles-1.01.json";
    std::string error;
    std::vector<std::string> warnings;
    auto* loaded = dynamic_cast<Quiltra*>(LoadScene(file, error, &warnings));
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_TRUE(warnings.empty());
    EXPECT_STREQ(loaded->GetName(), "Floor tiles");

    IParamBlock2* block = loaded->GetParamBlock(0);
    Interval valid = FOREVER;
    int n = 0;
    block->GetValue(rnd_by, 0, n, valid);
    EXPECT_EQ(n, 2);
    block->GetValue(seed, 0, n, valid);
    EXPECT_EQ(n, 777);
    block->GetValue(filtering, 0, n, valid);
    EXPECT_EQ(n, 1);
    float f = 0.0f;
    block->GetValue(blur, 0, f, valid);
    EXPECT_EQ(f, 0.75f);
    block->GetValue(rnd_hue, 0, f, valid);
    EXPECT_EQ(f, 30.0f);
    block->GetValue(rnd_sat, 0, f, valid);
    EXPECT_EQ(f, 20.0f);
    ASSERT_EQ(static_cast<ParamBlock2*>(block)->NumKeys(rnd_gamma), 2);
    EXPECT_EQ(static_cast<ParamBlock2*>(block)->KeyTime(rnd_gamma, 1), 10 * GetTicksPerFrame());
    block->GetValue(rnd_gamma, 10 * GetTicksPerFrame(), f, valid);
    EXPECT_EQ(f, 0.6f);

    updateAt(*loaded, 0);
    ASSERT_EQ(loaded->NumSubTexmaps(), 3);
    EXPECT_EQ(loaded->GetSubTexmap(2), nullptr);
    const char* const names[] = {"01-oak.png", "03-slate.png"};
    for (int i = 0; i < 2; ++i) {
        Texmap* bitmap = loaded->GetSubTexmap(i);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->ClassID(), Class_ID(BMTEX_CLASS_ID, 0));
        EXPECT_STREQ(bitmap->GetName(), names[i]);
        const MCHAR* fileName = nullptr;
        bitmap->GetParamBlock(0)->GetValue(BitmapTexture::kFileName, 0, fileName, valid);
        EXPECT_EQ(std::string(fileName), std::string("/x/") + names[i]);
        bitmap->GetParamBlock(0)->GetValue(BitmapTexture::kFiltering, 0, n, valid);
        EXPECT_EQ(n, 1);
        ASSERT_TRUE(bitmap->GetTheUVGen()->IsStdUVGen());
        EXPECT_EQ(static_cast<StdUVGen*>(bitmap->GetTheUVGen())->GetBlur(0), 0.75f);
    }
    loaded->DeleteMe();
}

// A map's reference 0 or a table entry that names an object of the wrong
// kind: a colour map as the parameter block, another class's block as the
// map's own, a parameter block as a sub-map. Such a file is refused with
// the file and the objects named, instead of loading a map that crashes at
// its first update or sample.
TEST_F(SceneOfAMap, ObjectsOfTheWrongKindAreRefusedByName) {
    Quiltra* map = newMap();
    auto* bitmap = static_cast<Texmap*>(
        GetCOREInterface()->CreateInstance(TEXMAP_CLASS_ID, Class_ID(BMTEX_CLASS_ID, 0)));
    bitmap->SetName("tile.png");
    appendSubMap(*map, bitmap);
    appendSubMap(*map, bitmap);
    std::string error;
    ASSERT_TRUE(SaveScene(path, map, error)) << error;
    map->DeleteMe();
    nlohmann::json good;
    std::ifstream(path) >> good;
    const int mapBlock = good["objects"][0]["refs"][0];
    const int bitmapIndex = good["objects"][mapBlock]["refs"][0];
    const int bitmapBlock = good["objects"][bitmapIndex]["refs"][0];

    struct Case {
        const char* what;
        int maker, reference, named;
    };
    const Case cases[] = {
        {"a colour map as the parameter block", 0, 0, bitmapIndex},
        {"the bitmap's block as the map's", 0, 0, bitmapBlock},
        {"a parameter block as a sub-map", mapBlock, 1, bitmapBlock},
    };
    for (const Case& c : cases) {
        nlohmann::json scene = good;
        scene["objects"][c.maker]["refs"][c.reference] = c.named;
        if (c.maker == 0) {
            scene["objects"][0]["refs"][1] = mapBlock; // still reached
        }
        std::ofstream(path, std::ios::trunc) << scene.dump(1);
        error.clear();
        ReferenceTarget* loaded = LoadScene(path, error);
        EXPECT_EQ(loaded, nullptr) << c.what;
        EXPECT_EQ(error.find(path + ": object " + std::to_string(c.maker)), 0u)
            << c.what << ": " << error;
        EXPECT_NE(error.find("object " + std::to_string(c.named) + " "), std::string::npos)
            << c.what << ": " << error;
        if (loaded) {
            loaded->DeleteMe();
        }
    }
}

// The host may delete the map's reference to its block (a script can). The
// map keeps what its last update found: it shades as before, its slots take
// maps, its commands and its reset do what they can, and it is cloned,
// saved and loaded without its block.
TEST_F(SceneOfAMap, AMapWithoutItsBlockKeepsWhatItsLastUpdateFound) {
    Quiltra* map = newMap();
    map->SetName("blockless");
    auto* red = new RecordingMap(AColor(0.8f, 0.3f, 0.2f, 1.0f));
    auto* blue = new RecordingMap(AColor(0.3f, 0.6f, 0.8f, 1.0f));
    red->SetName("red");
    blue->SetName("blue");
    appendSubMap(*map, red);
    appendSubMap(*map, blue);
    map->GetParamBlock(0)->SetValue(rnd_hue, 0, 40.0f);
    updateAt(*map, 0);
    const std::vector<AColor> before = renderSamples(*map, 50);

    ASSERT_EQ(map->DeleteReference(0), REF_SUCCEED);
    EXPECT_EQ(map->GetParamBlock(0), nullptr);
    EXPECT_EQ(map->GetParamBlockByID(kParamsBlockId), nullptr);
    EXPECT_EQ(map->SubAnim(0), nullptr);
    updateAt(*map, 20);
    map->Validity(0);
    EXPECT_EQ(renderSamples(*map, 50), before);
    EXPECT_EQ(map->NumSubTexmaps(), 2);

    auto* green = new RecordingMap(AColor(0.2f, 0.8f, 0.3f, 1.0f));
    map->SetSubTexmap(1, green);
    EXPECT_EQ(map->GetSubTexmap(1), green) << "the slot takes the map";
    map->ReloadFiles();
    EXPECT_EQ(map->GetSubTexmap(1), green);

    auto* clone = static_cast<Quiltra*>(CloneRefHierarchy(map));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->NumSubTexmaps(), 2);
    EXPECT_NE(clone->GetSubTexmap(1), green);
    EXPECT_EQ(renderSamples(*clone, 50), renderSamples(*map, 50));
    clone->DeleteMe();

    std::string error;
    ASSERT_TRUE(SaveScene(path, map, error)) << error;
    auto* loaded = dynamic_cast<Quiltra*>(LoadScene(path, error));
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_STREQ(loaded->GetName(), "blockless");
    updateAt(*loaded, 0);
    loaded->DeleteMe();

    map->Reset();
    EXPECT_EQ(map->NumSubTexmaps(), 0);
    map->DeleteMe();
}

} // namespace
