/*
 * Advance adds to an atomic count from any thread. Show, from the one polling thread, draws no
 * earlier than 500 ms after start and at most every 100 ms. Finish draws the bar full and ends its
 * line, but only if it was ever drawn.
 */
#include "tools/quiltra/reports/ProgressBar.h"

#include "tools/quiltra/reports/Messages.h"

#include <cstdio>

#include <unistd.h>

namespace {
constexpr auto kMoment = std::chrono::milliseconds(500);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kWidth = 40;
} // namespace

// total is kept at least 1 so draw never divides by zero.
ProgressBar::ProgressBar(const char* w, long t, bool quiet)
    : what(w), total(t > 0 ? t : 1), enabled(!quiet && isatty(fileno(UserErrors()))),
      start(std::chrono::steady_clock::now()), lastDrawn(start) {}

ProgressBar::~ProgressBar() {
    Finish();
}

// The destructor calls this too. A second call does nothing, since shown is then false.
void ProgressBar::Finish() {
    if (shown) {
        draw(total);
        std::fputc('\n', UserErrors());
    }
    shown = false;
    enabled = false;
}

void ProgressBar::Advance(long done) {
    completed.fetch_add(done, std::memory_order_relaxed);
}

void ProgressBar::Show() {
    if (!enabled) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - start < kMoment || now - lastDrawn < kRedraw) {
        return;
    }
    lastDrawn = now;
    shown = true;
    draw(completed.load(std::memory_order_relaxed));
}

void ProgressBar::draw(long done) {
    // For 30 done of 120 this gives 40 * 30 / 120 = 10 marks and 25%.
    const int filled = static_cast<int>(kWidth * done / total);
    // The carriage return brings the cursor back, so each draw overwrites the last.
    std::fprintf(UserErrors(), "\r%s [", what);
    for (int i = 0; i < kWidth; ++i) {
        std::fputc(i < filled ? '#' : '.', UserErrors());
    }
    std::fprintf(UserErrors(), "] %3ld%%", 100 * done / total);
    std::fflush(UserErrors());
}
