#pragma once

#include "coreexp.h"

#include <string>

// Tells the user on stderr, in one line, that a bitmap's file cannot be read.
// Each file is told of once, however many bitmap textures use it and however
// often they are updated or shaded; safe from any thread.
CoreExport void WarnUnreadableBitmap(const std::string& file, const std::string& reason);

// Where the warnings go: a handler called once per file in place of the line
// on stderr, from whichever thread found the file unreadable; an application
// that shows or counts them its own way installs one. Null restores the line.
using BitmapWarningHandler = void (*)(const std::string& file, const std::string& reason);
CoreExport void SetBitmapWarningHandler(BitmapWarningHandler handler);

// Forgets that the file was told of, so that a reload that fails again says so.
CoreExport void ForgetUnreadableBitmap(const std::string& file);
