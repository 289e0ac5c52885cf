#include "tools/quiltra/commands/ViewportCommand.h"

#include "host/Texmap.h"
#include "host/ViewportTextureMaker.h"
#include "tools/quiltra/images/ImageOutputFile.h"
#include "tools/quiltra/images/OutputSafety.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/MapPicks.h"
#include "tools/quiltra/plugin/MapTable.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/settings/MapSetup.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

namespace {

// The largest texture the host makes for the viewport.
constexpr int kMaxTextureSide = 4096;
// Outside a render every sample is keyed by its material, and the
// viewport's samples carry material 0.
constexpr std::uint32_t kViewportKey = 0;

struct PreviewOptions {
    explicit PreviewOptions(const PluginSession& plugin) : setup(plugin, false) {}

    MapSetup setup;
    std::string output = "viewport.png";
    int size = 256;
    bool quiet = false;
};

int fail(int status, const std::string& message) {
    std::fprintf(UserErrors(), "quiltra preview: %s\n", message.c_str());
    return status;
}

// The viewport's bitmap (32 bits a pixel, blue first, bottom row first) as
// red, green and blue floats, top row first.
std::vector<float> pixelsOf(const BITMAPINFO& bitmap) {
    const int width = bitmap.bmiHeader.biWidth;
    const int height = bitmap.bmiHeader.biHeight;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&bitmap.bmiColors[0]);
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = bytes + static_cast<std::size_t>(height - 1 - y) * width * 4;
        float* out = &pixels[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = static_cast<float>(in[2]) / 255.0f;
            out[1] = static_cast<float>(in[1]) / 255.0f;
            out[2] = static_cast<float>(in[0]) / 255.0f;
        }
    }
    return pixels;
}

int runPreview(PreviewOptions& options) {
    // Images are opened from the start: listing a folder reads their headers.
    KeepLibraryMessagesFromUser();
    WatchUnreadableImages();
    std::string error;
    if (!options.setup.Load(error)) {
        return fail(2, "--load: " + error);
    }
    if (!isWritableImageName(options.output)) {
        return fail(2, "-o: " + writableImageRule(options.output));
    }
    std::vector<std::string> files;
    bool usesSamples = false;
    if (!options.setup.Images(files, usesSamples, error)) {
        return fail(2, error);
    }
    if (const std::string input = inputNamed(options.output, files); !input.empty()) {
        return fail(2, "-o: " + options.output + " is one of the images read (" + input +
                           "); choose another output");
    }
    if (!folderTakesFiles(options.output, error)) {
        return fail(2, "-o: " + error);
    }

    const TimeValue t = options.setup.Time();
    Texmap* map = options.setup.NewMap();
    if (!map) {
        return fail(1, "out of memory creating the map");
    }
    fillTable(*map, files, t);
    const std::vector<std::string> table = tableFiles(*map, t);

    ViewportTextureMaker maker(options.size);
    const DWORD_PTR handle = map->GetActiveTexHandle(t, maker);
    const BITMAPINFO* bitmap = maker.Bitmap(handle);
    if (!bitmap) {
        map->DeleteMe();
        return fail(1, "the map gave the viewport no texture");
    }
    const std::vector<float> pixels = pixelsOf(*bitmap);
    const int width = bitmap->bmiHeader.biWidth;
    const int height = bitmap->bmiHeader.biHeight;
    const KeyPick pick =
        KeyPicker(*map->GetParamBlock(0), t, static_cast<int>(table.size())).For(kViewportKey);
    map->DeleteMe();

    const std::string shown = pick.pick >= 0 ? table[static_cast<std::size_t>(pick.pick)] : "";
    if (shown.empty() || IsUnreadableImage(shown)) {
        return fail(1, "the image the viewport shows could not be read; nothing written");
    }
    if (!writeImageWhole(options.output, width, height, pixels, error)) {
        return fail(1, error);
    }
    if (!options.quiet) {
        std::printf("%s: %dx%d viewport texture (handle %lu): image %d of %zu, %s\n",
                    options.output.c_str(), width, height, static_cast<unsigned long>(handle),
                    pick.pick + 1, table.size(), shown.c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

void addPreviewCommand(CLI::App& app, const PluginSession& plugin) {
    auto options = std::make_shared<PreviewOptions>(plugin);
    CLI::App* command = app.add_subcommand(
        "preview", "Write the map as the viewport shows it: the texture the map makes for the\n"
                   "viewport (GetActiveTexHandle), one tile of texture space. Outside a render\n"
                   "every sample is keyed by its material, so one image shows, with its tint.");
    options->setup.AddTo(*command);
    command
        ->add_option("-o,--output", options->output, "Picture file; its extension names the format")
        ->type_name("FILE")
        ->capture_default_str();
    command->add_option("--size", options->size, "Edge of the square texture, in pixels")
        ->check(CLI::Range(1, kMaxTextureSide))
        ->capture_default_str();
    command->add_flag("-q,--quiet", options->quiet, "No summary line");
    command->callback([options] { throw CLI::RuntimeError(runPreview(*options)); });
}
