/*
 * Adds the "preview" command, which writes the texture a map hands the viewport as a picture file.
 * Run reads the picture flags into settings and an image list, checks the output path, then builds
 * the map and asks it for its viewport texture through a ViewportTextureMaker of the chosen size.
 * The bitmap it returns is turned into top-down red, green and blue floats by pixelsOf, and is
 * written only once the image that key 0 picks is known to be readable. An optional summary line
 * follows, and the exit status also reflects whether standard output could be flushed.
 */
#include "tools/quiltra/commands/ViewportCommand.h"

#include "host/maps/ViewportTextureMaker.h"
#include "imtl.h"
#include "tools/quiltra/commands/PictureFlags.h"
#include "tools/quiltra/images/ImageOutputFile.h"
#include "tools/quiltra/images/OutputSafety.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/KeyChoice.h"
#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SettingFlags.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

// The largest texture the host makes for the viewport.
constexpr int kMaxTextureSide = 4096;
// Outside a render every sample is keyed by its material, and the
// viewport's samples carry material 0.
constexpr std::uint32_t kViewportKey = 0;

class ViewportCommand : public Command {
  public:
    ViewportCommand(const PluginSession& p, const MapParameters& m) : plugin(p), flags(m, {}) {}

    const char* Name() const override { return "preview"; }
    void AddTo(CLI::App& tool) override;
    ExitStatus Run() override;

  private:
    // Held by reference, so the session must outlive the command.
    const PluginSession& plugin;
    PictureFlags flags;
    // Defaults that the help text shows through capture_default_str.
    std::string output = "viewport.png";
    int size = 256;
    bool quiet = false;
};

void ViewportCommand::AddTo(CLI::App& tool) {
    CLI::App* command = tool.add_subcommand(
        "preview",
        "Write the map as the viewport shows it: the texture the map makes for the\n"
        "viewport (GetActiveTexHandle), one tile of texture space. Outside a render every\n"
        "sample is keyed by its material, and the viewport's carry material 0: key 0, whose\n"
        "image and tint are the same whatever the seed. The line printed names the key and\n"
        "the pick (the index in the map's table, from 0, as picks counts).");
    flags.AddTo(*command);
    command->add_option("-o,--output", output, "Picture file; its extension names the format")
        ->type_name("FILE")
        ->capture_default_str();
    // Values outside 1 to kMaxTextureSide are refused by the parser, so Run never sees a size the
    // host would not make.
    command->add_option("--size", size, "Edge of the square texture, in pixels")
        ->type_name("INTEGER")
        ->transform(ruleValidator(ValueRule::Integer(1, kMaxTextureSide)))
        ->capture_default_str();
    command->add_flag("-q,--quiet", quiet, "No summary line");
}

// The viewport's bitmap (32 bits a pixel, blue first, bottom row first) as
// red, green and blue floats, top row first.
std::vector<float> pixelsOf(const BITMAPINFO& bitmap) {
    const int width = bitmap.bmiHeader.biWidth;
    const int height = bitmap.bmiHeader.biHeight;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&bitmap.bmiColors[0]);
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // The source rows run bottom first, so output row y reads source row height - 1 - y: with
        // a height of 256, row 0 reads row 255 at byte offset 255 * width * 4. Rows of 32-bit
        // pixels need no padding, so the stride is width * 4.
        const unsigned char* in = bytes + static_cast<std::size_t>(height - 1 - y) * width * 4;
        float* out = &pixels[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            // Bytes come blue, green, red, alpha: in[2] is red, and the fourth byte is dropped. A
            // byte of 255 gives 1.0, and 128 gives about 0.502.
            out[0] = static_cast<float>(in[2]) / 255.0f;
            out[1] = static_cast<float>(in[1]) / 255.0f;
            out[2] = static_cast<float>(in[0]) / 255.0f;
        }
    }
    return pixels;
}

ExitStatus ViewportCommand::Run() {
    // Refused before any images are gathered or any map is built.
    if (flags.IsGiven(kKeyParameter)) {
        return failWith(ExitStatus::badUsage,
                        "--rnd-by does nothing in the viewport: outside a render every sample "
                        "is keyed by its material, whatever --rnd-by says");
    }
    PictureSettings settings;
    ImageList images;
    if (const ExitStatus status = flags.Read(settings, images); status != ExitStatus::done) {
        return status;
    }
    std::string error;
    // Checked before the map is made, so a refused output path costs no map building.
    if (!pictureOutputIsSafe(output, images.images, flags.Folders(), flags.Recursive(), error)) {
        return failWith(ExitStatus::badUsage, error);
    }
    std::unique_ptr<PictureMap> picture;
    if (const ExitStatus status = flags.MakeMap(plugin, settings, images, nullptr, picture);
        status != ExitStatus::done) {
        return status;
    }
    ViewportTextureMaker maker(size);
    // The handle names the texture the maker made. Bitmap returns null when it has no texture
    // under that handle.
    const DWORD_PTR handle = picture->Map().GetActiveTexHandle(0, maker);
    const BITMAPINFO* bitmap = maker.Bitmap(handle);
    if (!bitmap) {
        return failWith(ExitStatus::failed, "the map gave the viewport no texture");
    }
    const std::vector<float> pixels = pixelsOf(*bitmap);
    // Width and height come from the bitmap header rather than from --size, so the file matches
    // what the map actually gave.
    const int width = bitmap->bmiHeader.biWidth;
    const int height = bitmap->bmiHeader.biHeight;
    // Key 0 stands for the viewport's material. An empty or unreadable file means the texture
    // shows an image that could not be read, so nothing is written, even though the texture
    // exists.
    const KeyChoice shown = choiceOfKey(*picture, kViewportKey);
    if (shown.file.empty() || IsUnreadableImage(shown.file)) {
        return failWith(ExitStatus::failed,
                        "the image the viewport shows could not be read; nothing written");
    }
    if (!writeImageWhole(output, width, height, pixels, error)) {
        return failWith(ExitStatus::failed, error);
    }
    if (!quiet) {
        // The handle is cast to unsigned long to match %lu. The pick is an index from 0 into the
        // map's table.
        std::printf("%s: %dx%d viewport texture (handle %lu): key 0 picks %d of %zu, %s\n",
                    output.c_str(), width, height, static_cast<unsigned long>(handle),
                    shown.pick.pick, picture->Table().size(), shown.file.c_str());
    }
    // The flush decides success even with --quiet, so a failed write of the summary line turns
    // into a failure status.
    return std::fflush(stdout) == 0 ? ExitStatus::done : ExitStatus::failed;
}

} // namespace

std::unique_ptr<Command> viewportCommand(const PluginSession& plugin, const MapParameters& map) {
    return std::make_unique<ViewportCommand>(plugin, map);
}
