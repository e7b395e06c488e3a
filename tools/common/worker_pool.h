// Worker threads that run tasks in the order they were handed in; as many as
// the system lets start, and when it lets none, the tasks run at once where
// they are handed in.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class WorkerPool {
 public:
  explicit WorkerPool(unsigned workers);
  // Runs the tasks still waiting, then joins the workers.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void run(std::function<void()> task);

  // Runs `task` as `run` does; its future holds what it answers, or what it threw.
  template <typename Task>
  [[nodiscard]] std::future<std::invoke_result_t<Task>> submit(Task task) {
    using Result = std::invoke_result_t<Task>;
    // Shared: a pool's task is copyable, a packaged task is not.
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    run([packaged] { (*packaged)(); });
    return result;
  }

  // As many workers as the machine has cores, less the one the run loop takes.
  [[nodiscard]] static unsigned spareCores();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool closing_ = false;
  std::vector<std::thread> workers_;
};
