#pragma once
// A FIFO where a file is expected, and a guard that frees a reader stuck opening it: were it to wait
// for a writer, the guard opens the write end after a while (and says so), so the test fails
// instead of hanging the suite.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FifoGuard {
public:
    explicit FifoGuard(const std::string& path) : path_(path) {
        made_ = mkfifo(path.c_str(), 0644) == 0;
        watcher_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, std::chrono::seconds(20), [this] { return finished_; })) return;
            stuck_ = true;
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        });
    }
    ~FifoGuard() { Finish(); }
    bool Made() const { return made_; }
    // The reading is over: true when the reader had to be freed.
    bool Finish() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (watcher_.joinable()) watcher_.join();
        return stuck_;
    }

private:
    std::string path_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false, stuck_ = false;
    std::thread watcher_;
};
