/*
 * Tests how the editor page's state is read into PictureSettings and turned back into JSON. That
 * state is a JSON object of scene settings, parameters and image ids. readEditorState checks each
 * entry against the settings table and ServeLimits, and resolves image ids through ServedFolders.
 * editorState writes the state back, so a valid page comes back as it was sent. A refusal puts the
 * offending entry's name at the start of the error.
 */
#include "tools/quiltra/serve/EditorState.h"

#include "tests/tools/library/ScratchFolder.h"
#include "tools/quiltra/serve/ServedFolders.h"
#include "tools/quiltra/settings/SceneSettings.h"

namespace {

using json = nlohmann::ordered_json;

class EditorStateTest : public ScratchFolder {
  protected:
    // folders is built in the initializer list from dir, which the ScratchFolder base has already
    // set. images is the only served folder, and every id below begins with 0.
    EditorStateTest() : folders({(dir / "images").string()}, (dir / "uploads").string()) {
        fs::create_directories(dir / "images");
        writeImage(dir / "images" / "oak.png", 0.5f, 0.3f, 0.1f);
        writeImage(dir / "images" / "slate.png", 0.3f, 0.3f, 0.4f);
        // Starting from sceneSettings makes scene, size and view top-level entries. The two
        // settings pushed here are taken only under parameters, as the error cases show.
        settings = sceneSettings();
        // Two of the map's parameters, as the plug-in's descriptor makes them.
        settings.push_back({"rnd-hue", "", ValueRule::Number(0, 360), "0", "", true});
        settings.push_back({"rnd-by", "", ValueRule::Choice({"material", "object", "face"}), "",
                            "the scene's key", true});
    }

    std::string errorOf(const std::string& text) {
        PictureSettings read;
        std::string error;
        // The result is empty when the page was read; otherwise it is the reader's message.
        return readEditorState(json::parse(text), settings, folders, ServeLimits(), read, error)
                   ? std::string()
                   : error;
    }

    ServedFolders folders;
    std::vector<Setting> settings;
};

TEST_F(EditorStateTest, ReadsWhatThePageSetAndGivesItBack) {
    const json page = json::parse(R"({"scene": "bricks", "size": "320x240",
        "images": ["0/oak.png", "0/slate.png", "0/oak.png"],
        "parameters": {"rnd-hue": 20.5, "rnd-by": "face"}})");
    PictureSettings read;
    std::string error;
    ASSERT_TRUE(readEditorState(page, settings, folders, ServeLimits(), read, error)) << error;
    EXPECT_EQ(read.Value("scene"), "bricks");
    EXPECT_EQ(read.Value("rnd-hue"), "20.5");
    EXPECT_FALSE(read.IsSet("view"));
    // Repeated ids are kept: three ids give three paths, in the order given.
    ASSERT_EQ(read.images->size(), 3u);
    EXPECT_EQ(fs::path(read.images->at(1)).filename(), "slate.png");
    // Writing back yields the page itself, ids and parameters included.
    EXPECT_EQ(editorState(read, settings, folders), page);
}

TEST_F(EditorStateTest, EveryWrongEntryIsNamedWithWhatItTakes) {
    const struct {
        const char* page;
        const char* error;
    } cases[] = {
        {R"([])", "settings: expects an object"},
        {R"({"scene": "moon"})", "scene: expects"},
        {R"({"size": "5000x10"})", "size: the editor shows pictures up to 2048"},
        {R"({"size": "0x10"})", "size: expects"},
        {R"({"view": 3})", "view: expects"},
        {R"({"colour": 1})", "unknown setting \"colour\""},
        {R"({"rnd-hue": 1})", "unknown setting \"rnd-hue\""},
        {R"({"parameters": {"scene": "grid"}})", "parameters: unknown parameter \"scene\""},
        {R"({"parameters": {"rnd-hue": 400}})", "parameters: rnd-hue: expects a number from 0"},
        {R"({"parameters": {"rnd-hue": "15"}})", "parameters: rnd-hue: expects"},
        {R"({"parameters": {"rnd-by": "colour"}})", "parameters: rnd-by: expects one of"},
        {R"({"parameters": 5})", "parameters: expects an object"},
        {R"({"images": "0/oak.png"})", "images: expects a list"},
        {R"({"images": ["0/../oak.png"]})", "images: \"0/../oak.png\" is no image"},
        {R"({"images": [7]})", "images: 7 is no image"},
    };
    for (const auto& c : cases) {
        // rfind(prefix, 0) == 0 checks that the error starts with the expected text. What follows,
        // such as an accepted range, is left free.
        EXPECT_EQ(errorOf(c.page).rfind(c.error, 0), 0u) << c.page << " gave: " << errorOf(c.page);
    }
}

TEST_F(EditorStateTest, TheTableHasABound) {
    ServeLimits limits;
    // Three ids against a bound of 2 fail with an exact message that names the bound.
    limits.tableEntries = 2;
    PictureSettings read;
    std::string error;
    EXPECT_FALSE(readEditorState(json::parse(R"({"images": ["0/oak.png", "0/oak.png",
        "0/oak.png"]})"),
                                 settings, folders, limits, read, error));
    EXPECT_EQ(error, "images: expects a list of up to 2 image ids");
}

} // namespace
