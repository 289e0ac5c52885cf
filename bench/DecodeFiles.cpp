// What the image library alone takes to decode image files one after
// another, on one thread, each whole into its own pixel format: the
// reference that scripts/photo-times.sh measures the tool's first render
// against. Prints each file's seconds and the total.
//
//   decode_files FILE...
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <OpenImageIO/imageio.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: decode_files FILE...\n");
        return 2;
    }
    OIIO::attribute("threads", 1);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const Clock::time_point fileStart = Clock::now();
        std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(argv[i]);
        if (!in) {
            std::fprintf(stderr, "%s: %s\n", argv[i], OIIO::geterror().c_str());
            ++failed;
            continue;
        }
        const OIIO::ImageSpec& spec = in->spec();
        std::vector<unsigned char> pixels(spec.image_bytes(true));
        if (!in->read_image(0, 0, 0, spec.nchannels, spec.format, pixels.data())) {
            std::fprintf(stderr, "%s: %s\n", argv[i], in->geterror().c_str());
            ++failed;
        }
        std::printf("%-60s %5d x %5d  %.3f s\n", argv[i], spec.width, spec.height,
                    std::chrono::duration<double>(Clock::now() - fileStart).count());
    }
    std::printf("decoded %d files in %.3f s\n", argc - 1 - failed,
                std::chrono::duration<double>(Clock::now() - start).count());
    return failed ? 1 : 0;
}
