#pragma once

// The host's characters: narrow, in the system's ANSI code page.
typedef char MCHAR;
#define _M(text) text
