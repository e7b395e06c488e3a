#include "tools/formix-run/frames/picture_copies.h"

#include <utility>

PictureCopies::PictureCopies(std::size_t kept) : spares_(std::make_shared<Spares>()) {
  spares_->kept = kept;
  spares_->images.reserve(kept);  // handing one back cannot fail for want of room
}

std::shared_ptr<const gdi::Image> PictureCopies::copyOf(const gdi::Image& picture) {
  std::unique_ptr<gdi::Image> image;
  {
    std::lock_guard lock(spares_->mutex);
    if (!spares_->images.empty()) {
      image = std::move(spares_->images.back());
      spares_->images.pop_back();
    }
  }
  if (image)
    *image = picture;  // into the same pixels when the size is the same
  else
    image = std::make_unique<gdi::Image>(picture);
  // The deleter is called with the pointer as given, not as const.
  return {image.release(), [spares = spares_](gdi::Image* copy) {
            std::unique_ptr<gdi::Image> done(copy);
            std::lock_guard lock(spares->mutex);
            if (spares->images.size() < spares->kept) spares->images.push_back(std::move(done));
          }};
}
