// Pictures that show more: a view of any part of the plane (frames and
// videos), videos zoomed, an overlay in videos only, ants in the colours of
// their states.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temporary_folder.h"
#include "tools/common/run_options.h"
#include "tools/formix-run/video/pixel_font.h"
#include "tools/formix-run/video/video_overlay.h"
#include "tools/tests/parsed_words.h"
#include "tools/tests/tool_runs.h"
#include "tools/tests/video_checks.h"
#include "views/antani.h"

namespace {

namespace fs = std::filesystem;
using namespace tooltest;
using namespace videotest;

TEST(PictureOptions, ViewZoomOverlayAndColoursAndOneLineErrors) {
  const ParsedWords all = parseWords({"--view", "-0.4,-0.4,0.8,0.8", "--colour-by-state", "--video",
                                      "a.mp4", "--zoom", "2", "--overlay"});
  ASSERT_TRUE(all.error.empty()) << all.error;
  ASSERT_TRUE(all.options.view);
  EXPECT_EQ(all.options.view->pixels(), gdi::Rect::sized(-20, -20, 640, 640));
  EXPECT_TRUE(all.options.colourByState);
  EXPECT_EQ(all.options.video.zoomFactor(), 2);
  EXPECT_TRUE(all.options.video.overlay);
  EXPECT_EQ(parseWords({"--view", "1e-3,.5,0.0125,1", "--frames", "f"}).options.view->pixels(),
            gdi::Rect::sized(301, 700, 10, 800));

  const struct {
    std::vector<const char*> words;
    const char* says;
  } cases[] = {
      {{"--view", "0,0,1", "--frames", "f"}, "--view: '0,0,1' is not X,Y,W,H"},
      {{"--view", "0,0,1,1,", "--frames", "f"}, "--view: '0,0,1,1,' is not X,Y,W,H"},
      {{"--view", "0,0,x,1", "--frames", "f"}, "--view: '0,0,x,1' is not X,Y,W,H"},
      {{"--view", "0,0,0,1", "--frames", "f"}, "--view: '0,0,0,1' makes a picture of 0x800"},
      {{"--view", "0,0,6,1", "--frames", "f"}, "--view: '0,0,6,1' makes a picture of 4800x800"},
      {{"--view", "50,0,1,1", "--frames", "f"}, "--view: '50,0,1,1' lies beyond"},
      {{"--view", "0,0,1,1"}, "--view: needs --frames DIR or --video FILE"},
      {{"--view", "0,0,1,1", "--size", "9x9", "--frames", "f"}, "--size: --view sets"},
      {{"--colour-by-state"}, "--colour-by-state: needs --frames DIR or --video FILE"},
      {{"--zoom", "2"}, "--zoom: needs --video FILE"},
      {{"--overlay", "--frames", "f"}, "--overlay: needs --video FILE"},
      {{"--video", "a.mp4", "--zoom", "65"}, "--zoom: '65' is not a count from 1 to 64"},
  };
  for (const auto& c : cases) {
    const ParsedWords parsed = parseWords(c.words);
    EXPECT_EQ(parsed.error.rfind(c.says, 0), 0u) << c.says << " / " << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(VideoOverlay, TimesAndTheFontsMeasures) {
  EXPECT_EQ(overlayTime(0), "0:00:00.000");
  EXPECT_EQ(overlayTime(138.5), "0:02:18.500");
  EXPECT_EQ(overlayTime(3600 * 27 + 61.0004), "27:01:01.000");
  EXPECT_EQ(pixelfont::widthOf(""), 0);
  EXPECT_EQ(pixelfont::widthOf("ab"), 11);
  EXPECT_TRUE(pixelfont::isSet('l', 2, 3));
  EXPECT_FALSE(pixelfont::isSet(' ', 2, 3));
  EXPECT_TRUE(pixelfont::isSet('g', 4, 6) || pixelfont::isSet('g', 3, 7));  // a descender
  EXPECT_EQ(VideoOverlay::scaleFor({492, 473}), 1);
  EXPECT_EQ(VideoOverlay::scaleFor({984, 946}), 2);
}

struct PictureTest : testing::Test {
  const test_support::TemporaryFolder folder;
  const fs::path directory = folder.path();

  // Frames after every `every` of `events` events of a colony of 12 ants, with `more`.
  fs::path frames(const std::string& name, const Words& more, int events = 600, int every = 60) {
    const fs::path where = directory / name;
    const ProgramRun run =
        runDriver(concat({{"--ants", "12", "--delay", "0.3", "--events", std::to_string(events),
                           "--every", std::to_string(every), "--frames", where.string()},
                          more}));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return where;
  }
};

// A view is the plane's pixels it covers, the same wherever it starts: a view
// within the window's area is the window's picture cut, and two views that
// overlap, left of and above the hole too, agree where they do.
TEST_F(PictureTest, AViewShowsThatPartOfThePlane) {
  const fs::path whole = frames("whole", {"--size", "520x420"});
  const fs::path cut = frames("cut", {"--view", "-0.25,-0.3,0.3,0.2"});  // 100, 60: 240 x 160
  const fs::path corner = frames("corner", {"--view", "-0.375,-0.375,0.6,0.5"});  // 0, 0
  const fs::path left = frames("left", {"--view", "-0.45,-0.45,0.5,0.5"});  // -60, -60: 400 x 400
  const fs::path right = frames("right", {"--view", "-0.4,-0.4,0.5,0.5"});  // -20, -20
  for (std::uint64_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const QImage window = frameFile(whole, n);
    ASSERT_EQ(frameFile(cut, n).size(), QSize(240, 160));
    EXPECT_EQ(frameFile(cut, n), window.copy(100, 60, 240, 160));
    EXPECT_EQ(frameFile(corner, n), window.copy(0, 0, 480, 400));
    EXPECT_EQ(frameFile(left, n).copy(40, 40, 360, 360), frameFile(right, n).copy(0, 0, 360, 360));
  }
  // The hole lies at the plane's origin, in the middle of a view centred on it.
  const QImage centred = frameFile(frames("centred", {"--view", "-0.1,-0.1,0.2,0.2"}, 1, 1), 1);
  EXPECT_EQ(centred.pixelColor(80, 80), QColor(0, 0, 0));
  EXPECT_EQ(centred.pixelColor(0, 0), QColor(255, 255, 255));
}

// A zoomed video shows each pixel of the picture as a K x K square.
TEST_F(PictureTest, AZoomedVideoIsThePictureEnlarged) {
  const fs::path video = directory / "zoomed.mkv";
  const fs::path shown = frames("zoomed", {"--view", "-0.1,-0.05,0.25,0.15", "--zoom", "3",
                                           "--video-every", "60", "--video", video.string()});
  const std::vector<QImage> decoded = decodedFrames(video, 600, 360);
  ASSERT_EQ(decoded.size(), 10u);
  for (std::size_t i = 0; i < decoded.size(); ++i)
    EXPECT_EQ(
        decoded[i],
        frameFile(shown, i + 1).scaled(600, 360, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        << "frame " << i + 1;
}

// The overlay is drawn into the video only: the frames stay the colony's,
// and the video differs from them in the box alone, which tells a new time
// in each frame and shows the legend's colours.
TEST_F(PictureTest, TheOverlayIsInTheVideoOnly) {
  const fs::path video = directory / "told.mkv";
  const fs::path plain = frames("plain", {"--size", "400x300"});
  const fs::path told = frames(
      "told", {"--size", "400x300", "--overlay", "--video-every", "60", "--video", video.string()});
  const std::vector<QImage> decoded = decodedFrames(video, 400, 300);
  ASSERT_EQ(decoded.size(), 10u);
  const QRect box(0, 0, 200, 120);
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    SCOPED_TRACE(i);
    const QImage frame = frameFile(told, i + 1);
    ASSERT_EQ(frame, frameFile(plain, i + 1));
    QImage outside = decoded[i], expected = frame;
    for (QImage* picture : {&outside, &expected})
      for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) picture->setPixelColor(x, y, Qt::white);
    EXPECT_EQ(outside, expected);
    std::set<QRgb> inBox;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x) inBox.insert(decoded[i].pixel(x, y) & 0xffffff);
    EXPECT_TRUE(inBox.count(gdi::toPixel(goodFoodColour) & 0xffffff));
    EXPECT_TRUE(inBox.count(gdi::toPixel(badFoodColour) & 0xffffff));
    EXPECT_TRUE(inBox.count(0));  // the text
    if (i > 0) {
      EXPECT_NE(decoded[i].copy(box), decoded[i - 1].copy(box));  // the time goes on
    }
  }
  // A GIF keeps its handful of colours with the overlay and the states' colours.
  const fs::path gif = directory / "told.gif";
  const ProgramRun run = runDriver({"--events", "300", "--overlay", "--colour-by-state", "--zoom",
                                    "2", "--video", gif.string()});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_GT(packetsIn(gif), 0);
}

// The ants of the frame after each event, by the trace: the last ant's place
// and state.
struct AntSeen {
  int x, y;
  int state;
};

std::vector<AntSeen> lastAntAfterEachEvent(const std::string& trace, const std::string& ant) {
  std::vector<AntSeen> seen;
  AntSeen last{-1, -1, -1};
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#' || line[0] == ' ') continue;
    std::istringstream words(line);
    std::string time, kind, receiver;
    double x = 0, y = 0, direction = 0;
    int state = 0;
    words >> time >> kind >> receiver >> x >> y >> direction >> state;
    if (receiver == ant && kind == "ANI")
      last = {static_cast<int>(std::trunc(x * 800 + 300)),
              static_cast<int>(std::trunc(y * 800 + 300)), state};
    seen.push_back(last);
  }
  return seen;
}

// With --colour-by-state each ant is drawn as ever but in the colour of its
// state: a picture differs from the plain one only where an ant is on top,
// and there in a state's colour; the last ant, drawn over all, shows its own.
TEST_F(PictureTest, AntsShowTheColoursOfTheirStates) {
  const Words colony = {"--ants", "3", "--delay", "2", "--good-smell", "0.3", "--events", "900"};
  const fs::path plainFrames = directory / "plain", colouredFrames = directory / "coloured";
  const ProgramRun plain = runDriver(concat({colony, {"--frames", plainFrames.string()}}));
  const ProgramRun coloured = runDriver(
      concat({colony, {"--trace", "--colour-by-state", "--frames", colouredFrames.string()}}));
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  ASSERT_EQ(coloured.exitCode, 0) << coloured.errors;
  std::set<QRgb> stateColours;
  for (std::int16_t state = 0; state < 5; ++state)
    stateColours.insert(gdi::toPixel(antStateColour(state)) | 0xff000000u);
  const std::vector<AntSeen> last = lastAntAfterEachEvent(coloured.output, "DSAnt[3]");
  ASSERT_EQ(last.size(), 900u);
  std::set<int> statesShown;
  std::set<QRgb> coloursUsed;
  for (std::uint64_t n = 1; n <= 900; n += 7) {
    SCOPED_TRACE(n);
    const QImage a = frameFile(plainFrames, n), b = frameFile(colouredFrames, n);
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QRgb was = a.pixel(x, y), is = b.pixel(x, y);
        if (was == is) continue;
        ASSERT_EQ(was, 0xff000000u) << x << "," << y;
        ASSERT_TRUE(stateColours.count(is)) << x << "," << y;
        coloursUsed.insert(is);
      }
    const AntSeen& ant = last[n - 1];
    if (ant.state < 0 || !a.rect().contains(ant.x, ant.y)) continue;
    EXPECT_EQ(b.pixel(ant.x, ant.y),
              gdi::toPixel(antStateColour(static_cast<std::int16_t>(ant.state))));
    statesShown.insert(ant.state);
  }
  EXPECT_GE(statesShown.size(), 3u);
  EXPECT_GE(coloursUsed.size(), 3u);
}

}  // namespace
