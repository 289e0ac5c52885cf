#pragma once

#include <string>

// The images the host found it cannot read, as the tool tells the user of
// them: one line each, with the reason, and a record of which they were, so
// that a run whose picture would show none of its images can fail instead of
// writing black.

// From now on the host's warnings come here, and each is told as one line
// through tell; safe from any thread.
void WatchUnreadableImages(void (*tell)(const std::string& line));
// Whether the host has told of the file.
bool IsUnreadableImage(const std::string& file);
// An image the tool found it cannot read itself, told as the host's are.
void TellUnreadableImage(const std::string& file, const std::string& reason);
