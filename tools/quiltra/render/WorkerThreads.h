#pragma once

#include <functional>

// Runs work on count threads at once and returns when every one of them has
// returned. Meanwhile the calling thread calls whileWorking about every 50
// ms, until it answers false; it draws the progress there. Where no thread
// can be started, the calling thread does the work first.
void runOnThreads(int count, const std::function<void()>& work,
                  const std::function<bool()>& whileWorking);
