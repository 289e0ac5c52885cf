// Images read through stb_image.
#include "tools/quiltra/images/ImageReader.h"

#include <cstdio>
#include <memory>

// stb_image's header readers, inlined into this file, set a PNG's depth
// before any path that reads it; GCC's flow analysis cannot follow them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

std::optional<std::string> whyImageCannotBeRead(const std::string& path) {
    if (std::optional<std::string> refused = sizeRefusal(path)) {
        return refused;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    if (!file) {
        return std::string("the file cannot be opened");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // As the host decodes it: HDR as floats, everything else at eight bits.
    void* texels =
        stbi_is_hdr_from_file(file.get())
            ? static_cast<void*>(stbi_loadf_from_file(file.get(), &width, &height, &channels, 0))
            : static_cast<void*>(stbi_load_from_file(file.get(), &width, &height, &channels, 0));
    if (!texels) {
        const char* reason = stbi_failure_reason();
        return std::string(reason ? reason : "unknown format");
    }
    stbi_image_free(texels);
    return std::nullopt;
}
#pragma GCC diagnostic pop
