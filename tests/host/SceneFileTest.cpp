/*
 * Tests saving a bitmap texture to a JSON scene file and loading it back. The fixture builds one
 * texture with a name, a file path, a filtering value and a blur, and gives each test a temporary
 * path named after that test. One test saves and reloads the texture and compares every value. Two
 * others save a good file, rewrite its text with one kind of damage and check that LoadScene
 * returns null with a specific error. The fixture's destructor deletes the texture and removes the
 * file.
 */
#include "host/scenes/SceneFile.h"

#include "host/bitmaps/BitmapTexture.h"
#include "iparamb2.h"
#include "stdmat.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Binary mode keeps the saved bytes exactly, so each damaged variant differs from the good file
// only where text was replaced.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // The file is truncated so that a shorter case leaves no bytes of an earlier, longer one
    // behind it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class SceneFile : public ::testing::Test {
  protected:
    // CTest runs every test in a process of its own, side by side: each
    // gets a file of its own.
    SceneFile()
        : path(::testing::TempDir() + "scene-file-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json") {
        // A new texture is built for every test, and the destructor releases it through DeleteMe.
        bitmap = new BitmapTexture();
        bitmap->SetName("wall.png");
        bitmap->GetParamBlock(0)->SetValue(BitmapTexture::kFileName, 0, "/maps/wall.png");
        bitmap->GetParamBlock(0)->SetValue(BitmapTexture::kFiltering, 0, 2);
        // 0.37f has no short binary form, so the exact comparison after loading shows whether the
        // saved text reproduces every bit of the float.
        static_cast<StdUVGen*>(bitmap->GetTheUVGen())->SetBlur(0.37f, 0);
    }
    ~SceneFile() override {
        bitmap->DeleteMe();
        // Some tests never write this path; std::remove then fails, and its result is ignored.
        std::remove(path.c_str());
    }

    std::string path;
    BitmapTex* bitmap;
};

TEST_F(SceneFile, RoundTripKeepsEveryValue) {
    std::string error;
    ASSERT_TRUE(SaveScene(path, bitmap, error)) << error;
    // The dynamic_cast gives null if the loaded root is not a BitmapTex, and the next assertion
    // stops the test there.
    auto* loaded = dynamic_cast<BitmapTex*>(LoadScene(path, error));
    ASSERT_NE(loaded, nullptr) << error;

    EXPECT_STREQ(loaded->GetName(), "wall.png");
    Interval valid = FOREVER;
    const MCHAR* file = nullptr;
    int filtering = -1;
    loaded->GetParamBlock(0)->GetValue(BitmapTexture::kFileName, 0, file, valid);
    loaded->GetParamBlock(0)->GetValue(BitmapTexture::kFiltering, 0, filtering, valid);
    EXPECT_STREQ(file, "/maps/wall.png");
    EXPECT_EQ(filtering, 2);
    EXPECT_EQ(static_cast<StdUVGen*>(loaded->GetTheUVGen())->GetBlur(0), 0.37f) << "bit for bit";
    // The loaded texture must own a new parameter block, not share the open texture's block.
    EXPECT_NE(loaded->GetParamBlock(0), bitmap->GetParamBlock(0));
    loaded->DeleteMe();
}

TEST_F(SceneFile, DamagedFilesGiveAClearErrorAndNothing) {
    std::string error;
    ASSERT_TRUE(SaveScene(path, bitmap, error)) << error;
    const std::string good = readFile(path);
    // Each variant starts from the good text and changes only the first occurrence of from. If
    // from is absent, the EXPECT reports it and the undamaged text is returned, so that case then
    // also fails its null check.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };

    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated or not JSON"},
        {"empty", "", "truncated or not JSON"},
        {"not a scene", "{\"objects\": []}", "is not a scene file"},
        {"another version", replaced("\"version\": 1", "\"version\": 2"), "version 2"},
        {"unknown class", replaced("576", "577"), "class this host does not know"},
        {"reference past the end", replaced("\"refs\": [", "\"refs\": [99,"),
         "reference to no object"},
        {"cycle", replaced("\"refs\": [", "\"refs\": [0,"), "references itself"},
        {"bad value type", replaced("\"/maps/wall.png\"", "12"), "damaged data"},
    };
    for (const Case& c : cases) {
        writeFile(path, c.text);
        error.clear();
        // Every case overwrites the same path, so each load sees only that case's text.
        ReferenceTarget* loaded = LoadScene(path, error);
        EXPECT_EQ(loaded, nullptr) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // This frees the object when a case loads although it should not, so a failing case leaks
        // nothing.
        if (loaded) {
            loaded->DeleteMe();
        }
    }
    // A failed load must leave the fixture's texture as it was built.
    EXPECT_STREQ(bitmap->GetName(), "wall.png") << "the open scene is untouched";
}

// References that name an object of another kind than the one the maker
// holds there: the load is refused, and the error names the file, the
// object whose reference it is and the object it names.
TEST_F(SceneFile, ObjectsOfTheWrongKindAreRefusedByName) {
    std::string error;
    ASSERT_TRUE(SaveScene(path, bitmap, error)) << error;
    nlohmann::json good;
    std::ifstream(path) >> good;
    // The first saved object's refs hold the indices of the objects in its reference slots: slot 0
    // is taken as the block and slot 1 as the coordinate generator.
    const nlohmann::json refs = good["objects"][0]["refs"];
    const int block = refs[0];
    const int generator = refs[1];

    struct Case {
        const char* what;
        nlohmann::json bitmapRefs;
        int named; // the object of the wrong kind
    };
    // The first case swaps the two slots. The second keeps the block in slot 0 and puts it in slot
    // 1 as well, so only slot 1 is wrong and the block is the object the error must name.
    const Case cases[] = {
        {"a coordinate generator as the block", {generator, block}, generator},
        {"the block as the coordinate generator", {block, block, generator}, block},
    };
    for (const Case& c : cases) {
        nlohmann::json scene = good;
        scene["objects"][0]["refs"] = c.bitmapRefs;
        writeFile(path, scene.dump(1));
        error.clear();
        ReferenceTarget* loaded = LoadScene(path, error);
        EXPECT_EQ(loaded, nullptr) << c.what;
        // A result of 0 means the error starts with the path followed by ": object 0".
        EXPECT_EQ(error.find(path + ": object 0"), 0u) << c.what << ": " << error;
        // The trailing space keeps, for example, "object 1" from matching inside "object 12".
        EXPECT_NE(error.find("object " + std::to_string(c.named) + " "), std::string::npos)
            << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        if (loaded) {
            loaded->DeleteMe();
        }
    }
}

TEST_F(SceneFile, SavingIntoAMissingFolderFailsWithoutAFile) {
    std::string error;
    EXPECT_FALSE(SaveScene(::testing::TempDir() + "no/such/folder/scene.json", bitmap, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // error still holds the save's message here, so the next check passes only if LoadScene writes
    // its own "cannot open" text.
    EXPECT_EQ(LoadScene(::testing::TempDir() + "no-such-scene.json", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace
