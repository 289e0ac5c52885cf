#pragma once

#include <functional>

// Runs work on count threads at once, the calling thread one of them, and
// returns as soon as every one has returned: a preview waits for no poll.
// Where no further thread can be started, the calling thread does it all.
void runSharedWork(int count, const std::function<void()>& work);
