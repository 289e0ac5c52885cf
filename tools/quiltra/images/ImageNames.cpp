/*
 * File-name helpers: a path's lower-case extension, recognition of images by the types the host's
 * BitmapImage reads, a natural ordering of paths, and the Windows path length limit. namesInOrder
 * splits each path at either slash and compares the paths component by component. Runs of digits
 * compare by value and ASCII letters without regard to case.
 */
#include "tools/quiltra/images/ImageNames.h"

#include "host/bitmaps/BitmapImage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include <windows.h>

std::string lowerCaseExtension(const std::string& path) {
    // "photo.JPG" gives "jpg" and "a.tar.gz" gives "gz". A name with no extension, ".hidden" among
    // them, gives an empty string.
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isImageFileName(const std::string& path) {
    return BitmapImage::ReadsFileType(path);
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// ASCII letters folded to lower case; other bytes as they are, after them.
int folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of 128 and above keep their value, which sorts them after every folded ASCII
    // character.
    return byte < 128 ? std::tolower(byte) : byte;
}

// Compares the runs of digits at a[i] and b[j] by value, moving past them;
// negative, zero or positive.
int compareNumbers(const std::string& a, std::size_t& i, const std::string& b, std::size_t& j) {
    // Leading zeros are skipped, keeping the last digit of the run, so "007" and "7" both compare
    // as "7", and "0" stays a run of one digit.
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && isDigit(a[i + 1])) {
        ++i;
    }
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && isDigit(b[j + 1])) {
        ++j;
    }
    const std::size_t startA = i;
    const std::size_t startB = j;
    while (i < a.size() && isDigit(a[i])) {
        ++i;
    }
    while (j < b.size() && isDigit(b[j])) {
        ++j;
    }
    const std::size_t lengthA = i - startA;
    const std::size_t lengthB = j - startB;
    // After the zeros, a longer run is the larger number: "10" comes after "9". Runs of equal
    // length compare digit by digit.
    if (lengthA != lengthB) {
        return lengthA < lengthB ? -1 : 1;
    }
    return a.compare(startA, lengthA, b, startB, lengthB);
}

// Negative, zero or positive as a comes before, with or after b.
int compareNames(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const int numbers = compareNumbers(a, i, b, j);
            if (numbers != 0) {
                return numbers;
            }
            // Equal numbers have already moved i and j past both runs.
            continue;
        }
        const int ca = folded(a[i]);
        const int cb = folded(b[j]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter one comes first.
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

std::vector<std::string> componentsOf(const std::string& path) {
    // Starts with one empty component, so "a/b.png" gives {"a", "b.png"}, and a leading slash
    // gives an empty first component.
    std::vector<std::string> parts(1);
    for (const char c : path) {
        if (isSeparator(c)) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

} // namespace

bool namesInOrder(const std::string& a, const std::string& b) {
    const std::vector<std::string> partsA = componentsOf(a);
    const std::vector<std::string> partsB = componentsOf(b);
    for (std::size_t k = 0; k < partsA.size() && k < partsB.size(); ++k) {
        // A folder's own files come before its sub-folders'.
        const bool fileA = k + 1 == partsA.size();
        const bool fileB = k + 1 == partsB.size();
        if (fileA != fileB) {
            return fileA;
        }
        const int order = compareNames(partsA[k], partsB[k]);
        if (order != 0) {
            return order < 0;
        }
    }
    // Paths that compare equal here, such as "A.png" and "a.png" or "07" and "7", fall back to
    // plain byte order, so the ordering stays strict for std::sort.
    return a < b;
}

bool openFilesTakes(const std::string& path) {
    // Counts bytes of the string against MAX_PATH from windows.h.
    return path.size() < MAX_PATH;
}
