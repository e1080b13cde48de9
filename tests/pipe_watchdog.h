// Named pipes in a test folder, and a watchdog that frees a program blocked on one.
//
// Opening a named pipe for reading waits until something opens it for writing. A
// test of code that must never do that would hang if it did; the watchdog turns the
// hang into a failure: after a grace period it opens every pipe of the folder for
// writing now and then (without blocking), which lets a blocked open return, and it
// records that it had to.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vellamor::support {

inline bool MakePipe(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0644) == 0;
}

class PipeWatchdog {
 public:
  explicit PipeWatchdog(std::filesystem::path folder,
                        std::chrono::milliseconds grace = std::chrono::seconds(5))
      : folder_(std::move(folder)), thread_([this, grace] { Watch(grace); }) {}
  ~PipeWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;

  // Whether something was blocked on a pipe of the folder and had to be freed.
  bool HadToUnblock() const { return unblocked_; }

 private:
  void Watch(std::chrono::milliseconds grace) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, grace, [this] { return stopped_; })) return;
    while (!stopped_) {
      FreeReaders();
      wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopped_; });
    }
  }

  // A non-blocking open for writing succeeds only when a reader has the pipe open;
  // closing it again gives that reader the end of the file.
  void FreeReaders() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code typeError;
      if (!std::filesystem::is_fifo(it->symlink_status(typeError))) continue;
      const int fd = ::open(it->path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        unblocked_ = true;
        ::close(fd);
      }
    }
  }

  std::filesystem::path folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  std::atomic<bool> unblocked_{false};
  std::thread thread_;
};

}  // namespace vellamor::support
