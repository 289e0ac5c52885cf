#pragma once

#include <string>

// Numbers as the tool writes and reads them: the shortest text that reads
// back as exactly the same number ("0.2" for the float nearest 0.2), and
// plain decimal text read exactly, without a sign of "+", spaces or
// anything after the number.

std::string numberText(float value);
std::string numberText(double value);
std::string numberText(long long value);

// The double nearest the float's shortest text: what a writer of shortest
// doubles (JSON's) writes as that same text, 0.2 rather than 0.200000003.
double shortestDouble(float value);

// False for text that is not a whole number, or a finite one for floats.
bool readNumber(const std::string& text, float& value);
bool readNumber(const std::string& text, long long& value);
