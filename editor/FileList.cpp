/*
 * Reads the multi-select dialog's result buffer without ever looking past listSize, since
 * lengthWithin bounds each search for a terminator by the bytes that remain. ReadDirectory takes
 * the directory from the first string, PickedNames walks the names from the name offset on, and
 * ComposePath joins the directory with each name. Callers read the directory once, then call Next
 * until it answers null, composing one path per name.
 */
#include "editor/FileList.h"

#include <cstring>

namespace {

// The length of s, or max when no terminator comes within max characters.
std::size_t lengthWithin(const char* s, std::size_t max) {
    const void* end = std::memchr(s, '\0', max);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - s) : max;
}

} // namespace

bool ReadDirectory(const char* fileList, std::size_t listSize, WORD nameOffset, char* directory,
                   std::size_t size) {
    if (size == 0) {
        return false;
    }
    directory[0] = '\0';
    const std::size_t first = lengthWithin(fileList, listSize);
    // With one file, nameOffset lies inside the first string and the cut drops the name:
    // "C:\a\b.txt" with offset 5 gives "C:\a\". With several, the offset lies past the first
    // terminator and the whole string is kept: "C:\a", length 4.
    const std::size_t length = nameOffset < first ? nameOffset : first;
    if (length >= size) {
        return false;
    }
    std::memcpy(directory, fileList, length);
    directory[length] = '\0';
    return true;
}

bool ComposePath(const char* directory, const char* name, char separator, char* path,
                 std::size_t size) {
    std::memset(path, 0, size);
    const std::size_t directoryLength = std::strlen(directory);
    const std::size_t nameLength = std::strlen(name);
    const bool joined = directoryLength > 0 && directory[directoryLength - 1] == separator;
    const std::size_t length = directoryLength + (joined ? 0 : 1) + nameLength;
    if (length >= size) {
        return false;
    }
    char* end = path;
    std::memcpy(end, directory, directoryLength);
    end += directoryLength;
    if (!joined) {
        *end++ = separator;
    }
    std::memcpy(end, name, nameLength);
    // No terminator is written here: length < size leaves at least one byte after the name, and
    // the memset above has already made it NUL.
    return true;
}

PickedNames::PickedNames(const char* fileList, std::size_t listSize, WORD nameOffset)
    : list(fileList), size(listSize), offset(nameOffset),
      single(nameOffset < lengthWithin(fileList, listSize)) {}

const char* PickedNames::Next() {
    if (offset >= size) {
        return NULL;
    }
    const char* name = list + offset;
    const std::size_t length = lengthWithin(name, size - offset);
    // An empty name ends the list; so does the end of the buffer.
    if (length == 0 || offset + length == size) {
        offset = size;
        return NULL;
    }
    offset = single ? size : offset + length + 1;
    return name;
}
