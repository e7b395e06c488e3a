// A 64-bit FNV-1a hash of the trace, line ends included, whether or not the
// trace is printed: two runs with the same hash wrote the same trace.
//
// FNV-1a is a chain from byte to byte, slower than the run that makes the
// bytes, so the hashing goes on beside the run: the lines' fields are
// gathered in batches, and worker threads write out each batch's lines, map
// how its parts take the hash's low byte, and hash them as parts of the whole
// (fnv1a.h tells how the parts join). A run shorter than a batch is hashed on
// its own thread when it ends.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/fnv1a.h"
#include "tools/common/run_observer.h"
#include "tools/common/worker_pool.h"
#include "tools/formix-run/trace/trace_line.h"

class TraceHash : public RunObserver {
 public:
  static constexpr std::size_t batchLines = 4096;

  explicit TraceHash(unsigned workers = WorkerPool::spareCores());
  ~TraceHash() override;
  TraceHash(const TraceHash&) = delete;
  TraceHash& operator=(const TraceHash&) = delete;

  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;
  // Hashes what is left and waits for the workers.
  bool runEnded(std::string& error) override;

  // The hash of every line so far, once the run has ended.
  [[nodiscard]] std::string text() const { return hexDigits(hash_); }

 private:
  struct Batch;
  // A batch's lines as text, in a buffer with room for any batch.
  struct Text {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    [[nodiscard]] std::string_view view() const { return {bytes.get(), size}; }
  };

  void submit();
  // A worker's part: writes the batch's lines and maps their parts, for
  // which nothing before is needed.
  void write(const std::shared_ptr<Batch>& batch, std::vector<TraceFields> lines);
  void hash(const std::shared_ptr<Batch>& batch, std::uint8_t lowByte);
  // Hands to the workers every batch that can be hashed: written, and the
  // batches before it too, which tell the low byte it begins with. Under the lock.
  void handWhatCanBeHashed();
  // Joins the batches hashed, in order; with `all`, waits for every one.
  void join(bool all);

  unsigned workers_;
  std::vector<TraceFields> lines_;  // of the batch being gathered
  std::uint64_t hash_ = fnvOffsetBasis;

  std::mutex mutex_;
  std::condition_variable hashed_;
  std::deque<std::shared_ptr<Batch>> batches_;  // submitted and not yet joined, in order
  std::size_t handed_ = 0;                      // of batches_, how many are handed to be hashed
  // Lines of batches written out, kept for the next: fresh memory costs the
  // run's thread a fault on every page.
  std::vector<std::vector<TraceFields>> spareLines_;
  // Texts of batches joined, kept for the next batches for the same reason.
  std::vector<Text> spareTexts_;
  // The low byte the hash has where the first batch not handed begins.
  std::uint8_t lowByte_;

  std::optional<WorkerPool> pool_;  // last: its workers finish before the rest goes
};
