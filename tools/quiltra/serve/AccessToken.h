#pragma once

#include <string>

// The secret that every request to the editor must carry, as notebook
// servers give one: 32 random bytes from the system's source, in hex.
std::string newAccessToken();

// Whether the two tokens are equal, in a time that does not tell how much
// of a wrong one was right.
bool sameToken(const std::string& given, const std::string& expected);
