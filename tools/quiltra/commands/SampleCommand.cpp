/*
 * Implements the sample command, which evaluates the map for each key in a list and prints one
 * tab-separated line per key. Run parses --keys, then makeMap either loads a map from a scene file
 * or makes a new one with one probe colour sub-map per --color. The flags given are then written
 * into the map's parameter block and the map is updated. The map is optionally saved, and its
 * samples are printed only if saving did not fail. After makeMap succeeds, every path deletes the
 * map.
 */
#include "tools/quiltra/commands/SampleCommand.h"

#include "host/scenes/SceneFile.h"
#include "imtl.h"
#include "iparamb2.h"
#include "plugapi.h"
#include "tools/quiltra/plugin/KeyedContext.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/plugin/ProbeColorMap.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/settings/ColorList.h"
#include "tools/quiltra/settings/KeyList.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/NumberText.h"
#include "tools/quiltra/settings/SettingFlags.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <vector>

namespace {

// The table's parameter in the map's block.
constexpr ParamID kSubMapTable = 0;
// One time is used for setting parameters, Update, RenderBegin and RenderEnd, so all of them see
// the same values.
constexpr TimeValue kSampleTime = 0;

class SampleCommand : public Command {
  public:
    SampleCommand(const PluginSession& p, const MapParameters& m) : plugin(p), map(m) {}

    const char* Name() const override { return "sample"; }
    void AddTo(CLI::App& tool) override;
    ExitStatus Run() override;

  private:
    // made is set only on success, so on failure Run has nothing to delete.
    ExitStatus makeMap(Texmap*& made) const;
    ExitStatus printSamples(Texmap& made, const std::vector<std::uint32_t>& keys) const;

    const PluginSession& plugin;
    const MapParameters& map;
    SettingFlags flags;
    std::vector<std::string> colors;
    // By default, sampling covers keys 1 through 10.
    std::string keyList = "1-10";
    std::string saveTo;
    std::string loadFrom;
};

void SampleCommand::AddTo(CLI::App& tool) {
    CLI::App* command = tool.add_subcommand(
        "sample",
        "Evaluate the map inside a render for a list of keys, over constant-colour sub-maps.\n"
        "Each key stands for the sample's material ID, object and face alike, so --rnd-by\n"
        "changes nothing here but what --save stores. Prints one line a key, tab-separated:\n"
        "key, pick (the sub-map's index from 0, -1 for none), then the map's result: r, g,\n"
        "b, a and mono. The result's alpha is always 1: the variation turns the colour\n"
        "through hue, saturation and value, which carry no alpha; a sub-map's own alpha\n"
        "(--color R,G,B,A) stays in the sub-map, and in the file --save writes. Key 0 gets\n"
        "the same sub-map and tint whatever the seed, since the seed multiplies the key.");
    CLI::Option* colorsOption =
        command
            ->add_option("--color", colors,
                         "A sub-map of this colour, R,G,B[,A]; once per sub-map, in order")
            ->type_name("R,G,B[,A]");
    command->add_option("--keys", keyList, "Keys as a range 1-1000 or a list 3,7,9")
        ->type_name("LIST")
        ->capture_default_str();
    command
        ->add_option("--save", saveTo,
                     "Save the map, after the flags are applied, to this scene file")
        ->type_name("FILE");
    command
        ->add_option("--load", loadFrom,
                     "Sample the map of this scene file (written by sample --save); the flags "
                     "given change it")
        ->type_name("FILE")
        ->excludes(colorsOption);
    flags.Add(*command, map.Settings());
    command->footer(kVariationHelp);
}

// The map the sample runs on: loaded from a scene file, or new with one
// probe sub-map per colour.
ExitStatus SampleCommand::makeMap(Texmap*& made) const {
    made = nullptr;
    if (!loadFrom.empty()) {
        // A render settings file is recognised and refused with a message saying which command
        // takes it.
        if (isSettingsFile(loadFrom)) {
            return failWith(ExitStatus::badUsage,
                            "--load: " + loadFrom +
                                " is a render settings file, as render --save writes, which "
                                "render, picks and preview --load take; sample --load takes a "
                                "scene file, as sample --save writes");
        }
        std::string error;
        ReferenceTarget* loaded = LoadScene(loadFrom, error);
        auto* found = dynamic_cast<Texmap*>(loaded);
        // The loaded object must be a texture map of the plugin's map class. If something was
        // loaded but is the wrong kind, it is deleted and the error replaced; if nothing loaded,
        // LoadScene's own error is kept.
        if (!found || !(found->ClassID() == plugin.MapClass().ClassID())) {
            if (loaded) {
                loaded->DeleteMe();
                error = loadFrom + ": holds no Varitile map";
            }
            return failWith(ExitStatus::failed, "--load: " + error);
        }
        made = found;
        return ExitStatus::done;
    }
    std::vector<AColor> colours;
    // Every colour is parsed before the map is created, so a bad --color leaves nothing to delete.
    for (const std::string& text : colors) {
        const auto colour = parseColor(text);
        if (!colour) {
            return failWith(ExitStatus::badUsage,
                            "--color expects R,G,B or R,G,B,A as finite numbers, got \"" + text +
                                "\"");
        }
        colours.push_back(*colour);
    }
    made = plugin.NewMap();
    if (!made) {
        return failWith(ExitStatus::failed, "out of memory creating the map");
    }
    IParamBlock2* block = made->GetParamBlock(0);
    for (const AColor& colour : colours) {
        Texmap* subMap = new ProbeColorMap(colour);
        // Sub-maps are appended in the order given: --color 1,0,0 --color 0,0,1 makes sub-map 0
        // red and sub-map 1 blue, the indexes the pick column reports.
        block->Append(kSubMapTable, 1, &subMap);
    }
    return ExitStatus::done;
}

ExitStatus SampleCommand::printSamples(Texmap& made, const std::vector<std::uint32_t>& keys) const {
    made.RenderBegin(kSampleTime, 0);
    for (const std::uint32_t key : keys) {
        // After evaluation the context records in picked the sub-map the map chose.
        KeyedContext sc(key);
        const AColor c = made.EvalColor(sc);
        const float mono = made.EvalMono(sc);
        int pick = -1;
        // pick stays -1 when nothing was picked or the picked map is not one of the sub-maps.
        for (int i = 0; i < made.NumSubTexmaps() && sc.picked; ++i) {
            if (made.GetSubTexmap(i) == sc.picked) {
                pick = i;
                break;
            }
        }
        // Example line: "3\t1\t" followed by r, g, b, a and mono, each formatted by numberText.
        const std::string line = std::to_string(key) + "\t" + std::to_string(pick) + "\t" +
                                 numberText(c.r) + "\t" + numberText(c.g) + "\t" + numberText(c.b) +
                                 "\t" + numberText(c.a) + "\t" + numberText(mono) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    made.RenderEnd(kSampleTime);
    // A failed flush of stdout makes the command fail.
    return std::fflush(stdout) == 0 ? ExitStatus::done : ExitStatus::failed;
}

ExitStatus SampleCommand::Run() {
    // An unparsable list fails before any map is made.
    const auto keys = parseKeyList(keyList);
    if (!keys) {
        return failWith(ExitStatus::badUsage,
                        "--keys expects " + keyListRule() + ", got \"" + keyList + "\"");
    }
    Texmap* made = nullptr;
    if (const ExitStatus status = makeMap(made); status != ExitStatus::done) {
        return status;
    }
    IParamBlock2& block = *made->GetParamBlock(0);
    const PictureSettings given = flags.Given();
    // Only the flags given on the command line change the map, whether it was loaded or newly
    // made.
    for (const auto& [name, text] : given.Values()) {
        map.Set(block, kSampleTime, name, text);
    }
    // The map is updated after its parameters are set and before it is saved or sampled.
    Interval valid = FOREVER;
    made->Update(kSampleTime, valid);

    ExitStatus status = ExitStatus::done;
    std::string error;
    // A failed save skips printing, but the map is still deleted below.
    if (!saveTo.empty() && !SaveScene(saveTo, made, error)) {
        status = failWith(ExitStatus::failed, "--save: " + error);
    }
    if (status == ExitStatus::done) {
        status = printSamples(*made, *keys);
    }
    made->DeleteMe();
    return status;
}

} // namespace

// The only way code outside this file can get the command.
std::unique_ptr<Command> sampleCommand(const PluginSession& plugin, const MapParameters& map) {
    return std::make_unique<SampleCommand>(plugin, map);
}
