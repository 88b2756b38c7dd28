// Runs one function over a stream of jobs on several threads, and hands the results back in
// the order the jobs came: a batch's lines are made side by side and told in line order. At
// most a window of jobs and results is held at once, whatever the stream's length. With one
// thread, each job runs on the caller's thread as it is given, and no thread is started.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kalvinty::exporter {

template <typename Job, typename Result>
class OrderedWork {
public:
    // The work of one job, on the worker that takes it (0 to threads - 1).
    using Work = std::function<Result(Job& job, std::size_t worker)>;

    // Starts threads workers (none for one) that hold at most window jobs between them.
    OrderedWork(std::size_t threads, std::size_t window, Work work)
        : work_(std::move(work)), slots_(window) {
        if (threads > 1) {
            for (std::size_t worker = 0; worker < threads; ++worker) {
                workers_.emplace_back([this, worker] { Serve(worker); });
            }
        }
    }

    // Waits for the jobs that have started; those that have not are dropped with their
    // results.
    ~OrderedWork() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        jobGiven_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // The jobs given whose results have not been taken back.
    std::size_t Outstanding() const {
        const std::lock_guard lock(mutex_);
        return given_ - taken_;
    }

    // Whether another job may be given now: fewer than the window are outstanding.
    bool HasRoom() const { return Outstanding() < slots_.size(); }

    // Gives the next job; there must be room for it.
    void Give(Job job) {
        if (workers_.empty()) {
            Slot& slot = SlotOf(given_++);
            Run(slot, job, 0);
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            Slot& slot = SlotOf(given_++);
            slot.job = std::move(job);
        }
        jobGiven_.notify_one();
    }

    // Returns the next result in order when it is ready, without waiting.
    std::optional<Result> Ready() {
        std::unique_lock lock(mutex_);
        if (taken_ == given_ || !SlotOf(taken_).done) {
            return std::nullopt;
        }
        return Take(lock);
    }

    // Waits for the next result in order and returns it; a job must be outstanding. A job
    // that threw throws here.
    Result Next() {
        std::unique_lock lock(mutex_);
        resultDone_.wait(lock, [this] { return SlotOf(taken_).done; });
        return Take(lock);
    }

private:
    struct Slot {
        std::optional<Job> job;  // given, not yet started
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };

    Slot& SlotOf(std::size_t index) { return slots_[index % slots_.size()]; }

    void Run(Slot& slot, Job& job, std::size_t worker) {
        try {
            slot.result.emplace(work_(job, worker));
        } catch (...) {
            slot.failure = std::current_exception();
        }
        slot.done = true;
    }

    Result Take(std::unique_lock<std::mutex>& lock) {
        Slot& slot = SlotOf(taken_++);
        std::optional<Result> result = std::exchange(slot.result, std::nullopt);
        const std::exception_ptr failure = std::exchange(slot.failure, nullptr);
        slot.done = false;
        lock.unlock();
        if (failure) {
            std::rethrow_exception(failure);
        }
        return std::move(*result);
    }

    // A worker's loop: takes the oldest job not yet started, runs it outside the lock.
    void Serve(std::size_t worker) {
        std::unique_lock lock(mutex_);
        for (;;) {
            jobGiven_.wait(lock, [this] { return stopping_ || started_ < given_; });
            if (stopping_) {
                return;
            }
            Slot& slot = SlotOf(started_++);
            Job job = std::move(*slot.job);
            slot.job.reset();
            lock.unlock();
            Slot done;
            Run(done, job, worker);
            lock.lock();
            slot.result = std::move(done.result);
            slot.failure = done.failure;
            slot.done = true;
            resultDone_.notify_all();
        }
    }

    Work work_;
    std::vector<Slot> slots_;
    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::condition_variable jobGiven_;
    std::condition_variable resultDone_;
    std::size_t given_ = 0;    // jobs given
    std::size_t started_ = 0;  // jobs that a worker has taken
    std::size_t taken_ = 0;    // results taken back
    bool stopping_ = false;
};

}  // namespace kalvinty::exporter
