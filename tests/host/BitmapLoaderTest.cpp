// The host's loader threads, which read bitmaps' images side by side.
#include "host/bitmaps/BitmapLoader.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Jobs that tell when they start and hold their thread until let go.
class HeldJobs {
  public:
    // Each job records its id and the running count under the lock, then holds its loader thread
    // by polling every millisecond until letGo is set or the loader sets its cancelled flag.
    std::shared_ptr<BitmapLoader::Job> submit(int id) {
        return BitmapLoader::Get().Submit([this, id](const std::atomic<bool>& cancelled) {
            {
                std::lock_guard<std::mutex> held(lock);
                started.push_back(id);
                // Counting up and taking the peak under one lock makes maxRunning the exact
                // largest number of jobs inside this section at once.
                maxRunning = std::max(maxRunning, ++running);
            }
            while (!letGo && !cancelled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::lock_guard<std::mutex> held(lock);
            --running;
            // A job counts as stopped by cancelling when the flag is set as it leaves, so Cancel
            // on a running job shows up here.
            stoppedByCancel += cancelled ? 1 : 0;
        });
    }
    // Waits (a minute at most, not to hang) until count jobs have started.
    bool waitForStarts(std::size_t count) {
        // 60000 sleeps of one millisecond bound the wait at about a minute, so a loader that never
        // starts jobs fails the test instead of hanging it.
        for (int i = 0; i < 60000; ++i) {
            {
                std::lock_guard<std::mutex> held(lock);
                if (started.size() >= count) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::vector<int> startOrder() {
        std::lock_guard<std::mutex> held(lock);
        return started;
    }

    // Atomic because loader threads read it without taking the lock.
    std::atomic<bool> letGo{false};
    std::mutex lock;
    std::vector<int> started;
    int running = 0;
    int maxRunning = 0;
    int stoppedByCancel = 0;
};

TEST(BitmapLoader, RunsAsManyJobsAtOnceAsTheMachineHasProcessors) {
    const int processors = HostProcessorCount();
    HeldJobs jobs;
    std::vector<std::shared_ptr<BitmapLoader::Job>> submitted;
    // Three jobs per processor: with 4 processors, 4 start and 8 stay queued behind held threads.
    for (int i = 0; i < 3 * processors; ++i) {
        submitted.push_back(jobs.submit(i));
    }
    ASSERT_TRUE(jobs.waitForStarts(static_cast<std::size_t>(processors)));
    // The pause gives a loader that wrongly starts extra jobs time to do so before the count is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(jobs.startOrder().size(), static_cast<std::size_t>(processors))
        << "the others wait their turn";
    EXPECT_FALSE(BitmapLoader::Get().HasIdleThread());
    jobs.letGo = true;
    for (const auto& job : submitted) {
        BitmapLoader::Get().Wait(*job);
        EXPECT_TRUE(job->Done());
    }
    EXPECT_EQ(jobs.maxRunning, processors);
    EXPECT_EQ(jobs.startOrder().size(), submitted.size()) << "each ran once";
}

// A lookup that waits for an image still queued takes it to the front.
TEST(BitmapLoader, AJobWaitedForRunsNext) {
    const int processors = HostProcessorCount();
    HeldJobs busy;
    std::vector<std::shared_ptr<BitmapLoader::Job>> held;
    // Every loader thread is held busy first, so the later jobs can only queue.
    for (int i = 0; i < processors; ++i) {
        held.push_back(busy.submit(i));
    }
    ASSERT_TRUE(busy.waitForStarts(static_cast<std::size_t>(processors)));

    HeldJobs queued;
    // Set beforehand so each queued job ends as soon as it starts.
    queued.letGo = true;
    std::vector<std::shared_ptr<BitmapLoader::Job>> later;
    for (int i = 0; i < 4; ++i) {
        later.push_back(queued.submit(i));
    }
    // later[3] was submitted last, so later[0], later[1] and later[2] are ahead of it.
    ASSERT_EQ(BitmapLoader::Get().JobsAhead(*later[3]), 3);
    // Wait blocks until the job is done, so it runs on its own thread while the test watches the
    // queue.
    std::thread waiter([&later] { BitmapLoader::Get().Wait(*later[3]); });
    // Until the waiter has taken its job to the front (a minute at most).
    for (int i = 0; i < 60000 && BitmapLoader::Get().JobsAhead(*later[3]) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Moving a job to the front must not start it while no thread is free.
    EXPECT_TRUE(queued.startOrder().empty());
    busy.letGo = true;
    waiter.join();
    EXPECT_TRUE(later[3]->Done());
    for (const auto& job : later) {
        BitmapLoader::Get().Wait(*job);
    }
    for (const auto& job : held) {
        BitmapLoader::Get().Wait(*job);
    }
    ASSERT_EQ(queued.startOrder().size(), 4u);
    // Once threads free up, the waited-for job with id 3 starts first.
    EXPECT_EQ(queued.startOrder()[0], 3);
}

TEST(BitmapLoader, CancellingTakesAQueuedJobOutAndStopsARunningOne) {
    const int processors = HostProcessorCount();
    HeldJobs jobs;
    std::vector<std::shared_ptr<BitmapLoader::Job>> running;
    for (int i = 0; i < processors; ++i) {
        running.push_back(jobs.submit(i));
    }
    ASSERT_TRUE(jobs.waitForStarts(static_cast<std::size_t>(processors)));
    // Submitted after every thread is busy, so this job is queued rather than running.
    const std::shared_ptr<BitmapLoader::Job> queued = jobs.submit(processors);

    BitmapLoader::Get().Cancel(*queued);
    EXPECT_TRUE(queued->Done());
    for (const auto& job : running) {
        // The test expects Cancel to return only once the running job has seen its flag and ended.
        BitmapLoader::Get().Cancel(*job);
        EXPECT_TRUE(job->Done());
    }
    EXPECT_EQ(jobs.stoppedByCancel, processors);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(jobs.startOrder().size(), static_cast<std::size_t>(processors))
        << "the queued job never ran";
    EXPECT_TRUE(BitmapLoader::Get().HasIdleThread());
}

} // namespace
