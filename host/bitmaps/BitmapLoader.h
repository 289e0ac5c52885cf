#pragma once

#include "host/windows/HostThreads.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// Reads bitmaps' images on threads of the host's own, as many at once as the
// machine has processors: a scene's images are decoded side by side while
// the host goes on, and a lookup waits only for the image it needs. No more
// images are decoded at once than there are loader threads, which bounds the
// memory that decoding takes. A thread that runs out of work waits a moment
// for more before it ends, so that images asked for one after another are
// read on the same threads, with the buffers these keep.
class BitmapLoader {
  public:
    // What a job does; it should return soon after cancelled turns true.
    using Work = std::function<void(const std::atomic<bool>& cancelled)>;

    class Job {
      public:
        // Whether its work has returned, or was taken out of the queue.
        bool Done() const { return done.load(std::memory_order_acquire); }

      private:
        friend class BitmapLoader;
        Work work;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> done{false};
        bool started = false; // under the loader's lock
    };

    static BitmapLoader& Get();

    // Queues work behind the jobs queued before it.
    std::shared_ptr<Job> Submit(Work work);
    // Returns once the job is done. A job still queued goes to the front of
    // the queue, since somebody now waits for it; where the loader has no
    // thread to run it, the calling thread runs it.
    void Wait(Job& job);
    // Takes the job out of the queue, or tells its work to stop, and returns
    // once it no longer runs.
    void Cancel(Job& job);
    // Whether a job submitted now would start without waiting for another
    // to finish: fewer jobs are queued or running than the loader has
    // threads.
    bool HasIdleThread();
    // How many jobs submitted now would start without waiting, at most.
    int FreeThreads();
    // How many queued jobs run before this one; -1 where it is not queued.
    int JobsAhead(const Job& job);

    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

  private:
    BitmapLoader();
    // A loader thread: runs queued jobs until there are none left.
    void runQueue();
    // Runs a job taken from the queue, with the lock released meanwhile.
    void run(Job& job, std::unique_lock<HostLock>& held);

    HostLock lock;
    HostCondition finished;
    HostCondition arrived;
    std::deque<std::shared_ptr<Job>> queue;
    int threads = 0;
    int running = 0;
    int idle = 0; // threads waiting for work
    const int maxThreads;
};
