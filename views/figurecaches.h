// The figures a colony window has recorded, once per kind of figure, by keys
// that tell apart all that a figure depends on. A figure that cannot be
// recorded is kept as none and drawn each time.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/gdi/types.h"
#include "views/turtlefigure.h"

// An ant figure reads its direction through two headings, direction % 360 and
// (16-bit direction + 180) % 360, which differ for directions beyond a turn;
// its colour lies above them.
struct TDSAntPose {
  COLORREF colour;
  std::int16_t heading, mirroredHeading, phase;
  friend auto operator<=>(const TDSAntPose&, const TDSAntPose&) = default;

  // Every ant drawn looks its figure up: a hash map finds it in a few steps.
  struct Hash {
    std::size_t operator()(const TDSAntPose& pose) const {
      std::size_t h = pose.colour;
      for (const std::int16_t part : {pose.heading, pose.mirroredHeading, pose.phase})
        h = h * 1'000'003 + static_cast<std::uint16_t>(part);
      return std::hash<std::size_t>{}(h);
    }
  };
};

struct TDSHoleSize {
  std::int16_t halfWidth, halfHeight;
  friend auto operator<=>(const TDSHoleSize&, const TDSHoleSize&) = default;
};

template <typename Map>
class TDSFigureCache {
 public:
  // The figure of `key`, which `draw` (a TDSFigureDrawing) records the first
  // time; null when it cannot be recorded.
  template <typename Drawing>
  const TDSTurtleFigure* find(const typename Map::key_type& key, int reach, const Drawing& draw) {
    auto [at, isNew] = figures_.try_emplace(key);
    if (isNew) at->second = recordTurtleFigure(reach, draw);
    return at->second ? &*at->second : nullptr;
  }

 private:
  Map figures_;
};

struct TDSFigureCaches {
  template <typename Key, typename Hash = std::hash<Key>>
  using ByHash = std::unordered_map<Key, std::optional<TDSTurtleFigure>, Hash>;
  template <typename Key>
  using ByOrder = std::map<Key, std::optional<TDSTurtleFigure>>;

  TDSFigureCache<ByHash<TDSAntPose, TDSAntPose::Hash>> ants;
  TDSFigureCache<ByOrder<TDSHoleSize>> holes;
  TDSFigureCache<ByOrder<bool>> food;  // good or bad
};
