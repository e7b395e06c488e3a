// Copies of the pictures for the frame encoders, in memory handed back when
// an encoder is done with it: a fresh copy of a picture every frame costs the
// run's thread a page fault on every page, about as much as the copy itself.
// At most `kept` copies wait for reuse, so that memory stays flat.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/image.h"

class PictureCopies {
 public:
  explicit PictureCopies(std::size_t kept);

  // A copy of `picture`; its memory comes back when the last holder lets go,
  // on whatever thread that is.
  [[nodiscard]] std::shared_ptr<const gdi::Image> copyOf(const gdi::Image& picture);

 private:
  struct Spares {
    std::size_t kept;
    std::mutex mutex;
    std::vector<std::unique_ptr<gdi::Image>> images;
  };
  // Shared with the copies, which may outlive this.
  std::shared_ptr<Spares> spares_;
};
