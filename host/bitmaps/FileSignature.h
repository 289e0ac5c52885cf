#pragma once

#include <string>

// What tells one state of a file from another without reading it: its size,
// the times the system last changed it and, where the system has them, its
// device and inode. Two signatures are equal only while the file has not
// been written, replaced or touched in between, as far as the file system's
// clock can tell (see ChangedWithin).
struct FileSignature {
    // The signature of the file as it stands now; Found() is false, with
    // the system's reason, where it cannot be opened for reading.
    static FileSignature Of(const std::string& path);

    bool Found() const { return reason.empty(); }
    // Whether the file changed less than this many seconds ago: a file
    // written again within the same tick of the file system's clock keeps its
    // times, and may keep its size.
    bool ChangedWithin(double seconds) const;

    std::string text;       // size, times and identity, as one string
    std::string reason;     // why the file cannot be read; empty when it can
    double changedAt = 0.0; // seconds since 1970, of the later of its times
};
