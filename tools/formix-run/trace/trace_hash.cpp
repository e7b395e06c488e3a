#include "tools/formix-run/trace/trace_hash.h"

#include <algorithm>
#include <utility>

#include "platform/crt/fatal.h"

namespace {

// The lines written one after another at `out`; answers their end.
char* writeLines(char* out, const std::vector<TraceFields>& lines) {
  for (const TraceFields& fields : lines) out = writeTraceLine(out, fields);
  return out;
}

std::string linesOf(const std::vector<TraceFields>& lines) {
  std::string text(lines.size() * traceLineRoom, '\0');
  text.resize(static_cast<std::size_t>(writeLines(text.data(), lines) - text.data()));
  return text;
}

// Lines ahead of the one being gathered that are asked for in time.
constexpr std::size_t prefetchLines = 8;

// Asks for the cache line at `at` to be owned, ready to be written. For the
// machines of x86-64 at large, GCC asks for a line only to be read, which then
// must still be taken from the core that read it last when it is written, and
// the run waits on its stores; the instruction to own it is taken as no
// operation where it is missing.
void prefetchToWrite(const void* at) {
#if defined(__x86_64__)
  asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(at)));
#else
  __builtin_prefetch(at, 1);
#endif
}

}  // namespace

struct TraceHash::Batch {
  Text text;
  std::optional<FnvSplit> split;  // once written
  std::optional<FnvPart> part;    // once hashed
};

TraceHash::TraceHash(unsigned workers)
    : workers_(std::max(workers, 1u)), lowByte_(static_cast<std::uint8_t>(hash_)) {
  lines_.reserve(batchLines);
}

TraceHash::~TraceHash() = default;

bool TraceHash::eventDispatched(const DispatchedEvent& event, std::string&) {
  // The batch's memory was last read by a worker on another core: owning its
  // lines ahead before they are written keeps the run from waiting on stores.
  prefetchToWrite(lines_.data() + std::min(lines_.size() + prefetchLines, batchLines - 1));
  TraceFields::take(lines_.emplace_back(), event.time, event.kind, event.receiver);
  if (lines_.size() == batchLines) submit();
  return true;
}

bool TraceHash::runEnded(std::string&) {
  if (!pool_) {  // a short run: no worker was needed
    hash_ = fnv1a64(linesOf(lines_), hash_);
    lines_.clear();
    return true;
  }
  if (!lines_.empty()) submit();
  join(true);
  return true;
}

void TraceHash::submit() {
  if (!pool_) pool_.emplace(workers_);
  auto batch = std::make_shared<Batch>();
  {
    std::lock_guard lock(mutex_);
    batches_.push_back(batch);
  }
  pool_->run(
      [this, batch, lines = std::move(lines_)]() mutable { write(batch, std::move(lines)); });
  lines_ = {};
  {
    std::lock_guard lock(mutex_);
    if (!spareLines_.empty()) {
      lines_ = std::move(spareLines_.back());
      spareLines_.pop_back();
    }
  }
  lines_.reserve(batchLines);
  join(false);
}

// The batch's text and the maps of its parts: with them, the batch can be
// hashed as soon as the batches before are written, whether or not they are
// hashed yet, so that the batches are hashed side by side.
void TraceHash::write(const std::shared_ptr<Batch>& batch, std::vector<TraceFields> lines) {
  Text text;
  {
    std::lock_guard lock(mutex_);
    if (!spareTexts_.empty()) {
      text = std::move(spareTexts_.back());
      spareTexts_.pop_back();
    }
  }
  // Not zeroed: only the bytes written are read, and a buffer used again
  // keeps its pages.
  if (!text.bytes) text.bytes.reset(new char[batchLines * traceLineRoom]);
  text.size = static_cast<std::size_t>(writeLines(text.bytes.get(), lines) - text.bytes.get());
  lines.clear();
  // The split's view stays the text's: the buffer moves with it, not its bytes.
  const FnvSplit split = FnvSplit::of(text.view());
  std::lock_guard lock(mutex_);
  spareLines_.push_back(std::move(lines));
  batch->text = std::move(text);
  batch->split = split;
  handWhatCanBeHashed();
}

void TraceHash::hash(const std::shared_ptr<Batch>& batch, std::uint8_t lowByte) {
  const FnvPart part = FnvPart::of(*batch->split, lowByte);
  std::lock_guard lock(mutex_);
  batch->part = part;
  hashed_.notify_all();
}

void TraceHash::handWhatCanBeHashed() {
  while (handed_ < batches_.size() && batches_[handed_]->split) {
    std::shared_ptr<Batch> batch = batches_[handed_++];
    const std::uint8_t lowByte = lowByte_;
    lowByte_ = batch->split->lowByteAfter(lowByte);
    pool_->run([this, batch, lowByte] { hash(batch, lowByte); });
  }
}

void TraceHash::join(bool all) {
  const std::size_t inFlightLimit = 2 * static_cast<std::size_t>(workers_);
  std::unique_lock lock(mutex_);
  while (!batches_.empty()) {
    if (!batches_.front()->part) {
      if (!all && batches_.size() <= inFlightLimit) return;
      hashed_.wait(lock, [this] { return batches_.front()->part.has_value(); });
    }
    const FnvPart part = *batches_.front()->part;
    ASSERT_HERE(part.lowByte == static_cast<std::uint8_t>(hash_));
    hash_ = part.after(hash_);
    spareTexts_.push_back(std::move(batches_.front()->text));
    batches_.pop_front();
    --handed_;
  }
}
