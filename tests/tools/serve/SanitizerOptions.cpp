// What the sanitizers take for this program, which reads damaged images in
// its own process: OpenImageIO's PNG reader leaks the text of its error when
// libpng jumps out of a damaged file, and only the slow unwinder sees that
// frame through the libraries. Read only by builds with the sanitizers.
#define QUILTRA_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

QUILTRA_SANITIZER_HOOK const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

QUILTRA_SANITIZER_HOOK const char* __lsan_default_suppressions() {
    return "leak:PNGInput::PngReadCallback\n";
}
