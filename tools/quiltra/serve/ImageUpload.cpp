/*
 * Receives one upload in three steps. The constructor checks the name and the declared length,
 * then opens a partial file. Write appends bytes while counting them. Finish checks the count and
 * the image header, then renames the file into place. fail keeps the first refusal, after which
 * every call returns false, and the destructor removes the partial file unless a path was stored.
 */
#include "tools/quiltra/serve/ImageUpload.h"

#include "tools/quiltra/images/ImageNames.h"
#include "tools/quiltra/images/ImageReader.h"
#include "tools/quiltra/serve/ServedFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Sums the regular files directly in the folder, not in subfolders; a folder that cannot be listed
// counts as empty.
unsigned long long folderBytes(const std::string& folder) {
    unsigned long long total = 0;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored)) {
            total += entry.file_size(ignored);
        }
    }
    return total;
}

// True only when both files open and hold the same bytes; the four-iterator equal also requires
// equal lengths.
bool sameBytes(const std::string& a, const std::string& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::istreambuf_iterator<char> end;
    return x && y &&
           std::equal(std::istreambuf_iterator<char>(x), end, std::istreambuf_iterator<char>(y),
                      end);
}

} // namespace

ImageUpload::ImageUpload(const std::string& uploadsFolder, const std::string& fileName,
                         std::size_t declaredBytes, const ServeLimits& l)
    : folder(uploadsFolder), name(fileName), limits(l), expected(declaredBytes) {
    if (!ServedFolders::IsPlainName(name) || !isImageFileName(name)) {
        fail(400, "\"" + name + "\" is not the name of an image file the map reads");
        return;
    }
    if (declaredBytes == 0) {
        fail(400, name + ": the file is empty");
        return;
    }
    if (declaredBytes > limits.uploadBytes) {
        fail(413, name + ": " + std::to_string(declaredBytes) + " bytes, more than the " +
                      std::to_string(limits.uploadBytes >> 20) + " MiB an upload may have");
        return;
    }
    // Counts what the folder holds plus this upload: with a 100 MiB limit, 99 MiB held and 2 MiB
    // declared is refused.
    if (folderBytes(folder) + declaredBytes > limits.uploadFolderBytes) {
        fail(413, "the folder of uploads " + folder + " holds " +
                      std::to_string(limits.uploadFolderBytes >> 20) +
                      " MiB already; remove some of its files");
        return;
    }
    std::error_code failed;
    // Its error is not reported here; if the folder still does not exist, the open below fails and
    // reports it.
    fs::create_directories(folder, failed);
    partial = partialFileName((fs::path(folder) / name).string());
    interruptGuard = std::make_unique<PartialFile>(partial);
    // Cleared so the message names the open's own error, not one left by an earlier call.
    errno = 0;
    out.open(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
        fail(500, "cannot write in " + folder + ": " +
                      (errno ? std::strerror(errno) : "cannot be opened"));
    }
}

ImageUpload::~ImageUpload() {
    if (out.is_open()) {
        out.close();
    }
    if (!partial.empty() && stored.empty()) {
        std::remove(partial.c_str());
    }
}

// Only the first refusal is kept, so the status names the step that failed first.
void ImageUpload::fail(int code, const std::string& reason) {
    if (status == 0) {
        status = code;
        error = reason;
    }
}

bool ImageUpload::Write(const char* data, std::size_t size) {
    if (Failed()) {
        return false;
    }
    // Counted before writing, so bytes past the declared length never reach the file: with 100
    // declared, chunks of 60 then 50 leave only the 60 written.
    received += size;
    if (received > expected) {
        fail(400, name + ": more bytes than the request declared");
        return false;
    }
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) {
        fail(500, name + ": cannot be written in " + folder);
        return false;
    }
    return true;
}

bool ImageUpload::Finish() {
    if (Failed()) {
        return false;
    }
    out.close();
    // Closing flushes, so a failed flush shows in the stream state; a short body fails here as
    // well.
    if (!out || received != expected) {
        fail(400, name + ": the upload ended after " + std::to_string(received) + " of " +
                      std::to_string(expected) + " bytes");
        return false;
    }
    // The header alone: an image that declares more than the limits is never
    // decoded, here or by the map.
    const auto shape = readImageShape(partial);
    if (!shape) {
        fail(415, name + ": not an image file the map reads");
        return false;
    }
    if (shape->width > limits.imageSide || shape->height > limits.imageSide ||
        static_cast<long long>(shape->width) * shape->height > limits.imagePixels) {
        fail(413, name + ": " + std::to_string(shape->width) + "x" + std::to_string(shape->height) +
                      " pixels, more than an upload may have (" + std::to_string(limits.imageSide) +
                      " a side, " + std::to_string(limits.imagePixels / 1000000) +
                      " million in all)");
        return false;
    }
    const fs::path wanted = fs::path(folder) / name;
    fs::path target = wanted;
    // Tries the name, then name-2, name-3 and so on, so oak.png held by other bytes gives
    // oak-2.png; a candidate with identical bytes is reused and the partial file dropped.
    for (int n = 2; fs::exists(target); ++n) {
        if (sameBytes(target.string(), partial)) {
            std::remove(partial.c_str());
            stored = target.string();
            return true;
        }
        target = wanted.parent_path() /
                 (wanted.stem().string() + "-" + std::to_string(n) + wanted.extension().string());
    }
    std::error_code failed;
    fs::rename(partial, target, failed);
    // The partial file stays with stored empty, so the destructor removes it.
    if (failed) {
        fail(500, name + ": " + failed.message());
        return false;
    }
    stored = target.string();
    return true;
}
