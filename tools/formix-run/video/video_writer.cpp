#include "tools/formix-run/video/video_writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "tools/common/exact_number.h"
#include "tools/common/stop_signals.h"
#include "tools/common/whole_file.h"
#include "tools/formix-run/video/child_program.h"
#include "tools/formix-run/video/patience.h"
#include "tools/formix-run/video/video_check.h"

namespace {

// FFmpeg reads the pixels' bytes as they lie in memory.
static_assert(std::endian::native == std::endian::little, "raw frames are little-endian \"bgr0\"");

VideoFrameSchedule scheduleFor(const VideoOptions& options) {
  return options.every ? VideoFrameSchedule::onTicks(*options.every)
                       : VideoFrameSchedule::onSimulatedTime(options.framesPerSecond(),
                                                             options.simulatedSecondsPerSecond());
}

int even(int side) { return side + side % 2; }

// Frames that wait for the encoder while the run paints the next ones: up to
// 8, in at most 64 MiB (a 4096 x 4096 window leaves room for one).
std::size_t framesWaiting(std::size_t frameBytes) {
  constexpr std::size_t most = 8, room = std::size_t{64} << 20;
  return std::clamp<std::size_t>(room / frameBytes, 1, most);
}

}  // namespace

VideoWriter::VideoWriter(const VideoOptions& options, const Run& run)
    : options_(options), run_(run), schedule_(scheduleFor(options)), file_(options.file) {
  if (options.overlay) overlay_.emplace(run.coloursByState);
}

// The encoder ends before the temporary file it writes is removed.
VideoWriter::~VideoWriter() { feed_.reset(); }

bool VideoWriter::fail(const std::string& why, std::string& error) {
  error = "--video: " + why;
  failed_ = true;
  return false;
}

std::string VideoWriter::tooManyFrames(std::uint64_t frames, const std::string& when) const {
  return std::to_string(frames) + " frames are due " + when + ", more than the " +
         std::to_string(mostFrames) +
         " a video may have: fewer frames a second (--fps), more simulated seconds a second "
         "(--speed) or fewer events make fewer, and --force takes them all";
}

gdi::Size VideoWriter::zoomed(gdi::Size pictures) const {
  const int k = options_.zoomFactor();
  return {pictures.width * k, pictures.height * k};
}

bool VideoWriter::takesSize(gdi::Size pictures, std::string& error) {
  const gdi::Size video = zoomed(pictures);
  if (std::max(video.width, video.height) > mostSide)
    return fail("--zoom " + std::to_string(options_.zoomFactor()) + " makes the video " +
                    std::to_string(video.width) + "x" + std::to_string(video.height) +
                    ", more than " + std::to_string(mostSide) + " pixels a side",
                error);
  if (std::min(video.width, video.height) >= format_->leastSide) return true;
  return fail(std::string(format_->codec) + " cannot keep a picture of " +
                  std::to_string(pictures.width) + "x" + std::to_string(pictures.height) +
                  " pixels whole: make it " + std::to_string(format_->leastSide) +
                  " pixels a side or more (--size), or use another format",
              error);
}

std::optional<std::uint64_t> VideoWriter::plannedFrames() const {
  if (options_.every)
    return run_.events == std::numeric_limits<std::uint64_t>::max()
               ? std::nullopt
               : std::optional(run_.events / *options_.every);
  if (!run_.until) return std::nullopt;
  const double frames =
      std::floor(*run_.until * options_.framesPerSecond() / options_.simulatedSecondsPerSecond()) +
      1;
  return frames < 1e18 ? static_cast<std::uint64_t>(frames) : std::uint64_t{1} << 60;
}

bool VideoWriter::prepare(std::string& error, std::optional<gdi::Size> pictures) {
  format_ = videoFormatFor(options_.file);
  if (!format_)
    return fail("'" + options_.file + "' has an unknown extension: use " + knownVideoExtensions(),
                error);
  if (options_.framesPerSecond() > format_->mostFps)
    return fail(std::to_string(options_.framesPerSecond()) + " frames a second are more than a " +
                    std::string(format_->codec) + " plays at its speed: use --fps " +
                    std::to_string(format_->mostFps) + " or less (--speed sets the pace), or .mp4",
                error);
  if (pictures && !takesSize(*pictures, error)) return false;
  if (const auto frames = plannedFrames(); frames && !run_.force && *frames > mostFrames)
    return fail(tooManyFrames(*frames, options_.every
                                           ? "with --video-every " + std::to_string(*options_.every)
                                           : "by --until " + shortestText(*run_.until)),
                error);
  std::string why;
  if (!ffmpegHasEncoder(format_->encoder, format_->codec, why)) return fail(why, error);
  // It reads the finished video back.
  if (!onPath("ffprobe")) return fail(startFailure("ffprobe", ENOENT), error);
  std::error_code failure;
  if (std::filesystem::is_directory(options_.file, failure))
    return fail("'" + options_.file + "' is a directory", error);
  WholeFile::learnPermissionMask();
  if (!file_.make(why)) return fail("cannot write beside '" + options_.file + "': " + why, error);
  return true;
}

bool VideoWriter::pictureDue(const DispatchedEvent& event, double nextTime) {
  due_ = schedule_.framesAfter(event.number, event.time, nextTime);
  dueTime_ = event.time;
  return due_ > 0 && !failed_;
}

bool VideoWriter::startEncoder(gdi::Size pictures, std::string& error) {
  if (!takesSize(pictures, error)) return false;
  pictures_ = pictures;
  const gdi::Size video = zoomed(pictures);
  const int width = video.width, height = video.height;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string pixelFormat = format_->input == VideoInput::pal8 ? "pal8" : "bgr0";
  const std::string rate = std::to_string(options_.framesPerSecond());
  // The raw frames come on descriptor 3.
  std::vector<std::string> arguments{
      "-hide_banner", "-nostdin",    "-loglevel", "error",      "-y", "-f", "rawvideo", "-pix_fmt",
      pixelFormat,    "-video_size", size,        "-framerate", rate, "-i", "pipe:3"};
  if (format_->evenSides && (width % 2 != 0 || height % 2 != 0)) {
    // Right and bottom, in the window's white, so the colony keeps its place.
    arguments.insert(arguments.end(),
                     {"-vf", "pad=" + std::to_string(even(width)) + ":" +
                                 std::to_string(even(height)) + ":0:0:color=white"});
  }
  arguments.insert(arguments.end(), {"-c:v", std::string(format_->encoder)});
  for (std::string& word : encoderArgumentsFor(*format_, width, height))
    arguments.push_back(std::move(word));
  // "file:" keeps any name, even one with a colon or a leading dash, a plain file.
  arguments.insert(arguments.end(), {"-f", std::string(format_->muxer), "file:" + file_.path()});
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t depth = framesWaiting(
      format_->input == VideoInput::pal8 ? pixels + PaletteFrame::paletteSize * 4 : pixels * 4);
  std::string why;
  if (feed_.emplace().start(arguments, depth, why)) return true;
  feed_.reset();
  return fail(why, error);
}

std::string VideoWriter::encoderFailure(const std::string& why) const {
  const std::string write = failedWriteIn(encoder().messages());
  if (write == "No space left on device")
    return "the disk is full: cannot write '" + options_.file + "'";
  if (!write.empty()) return "cannot write '" + options_.file + "': " + write;
  return "cannot encode '" + options_.file + "': " + why;
}

bool VideoWriter::sendFrames(const unsigned char* bytes, std::size_t size, std::uint64_t copies,
                             std::string& error) {
  if (!feed_->push(bytes, size, copies)) {
    // It stopped reading: it has failed, and says why when it ends.
    static_cast<void>(feed_->close());
    if (encoder().gaveUp()) return givenUp(error);
    std::string why;
    if (encoder().finish(why)) why = "ffmpeg ended before the last frame";
    return fail(encoderFailure(why), error);
  }
  pushed_ += copies;
  return true;
}

const gdi::Image& VideoWriter::videoPicture(const gdi::Image& picture) {
  const int k = options_.zoomFactor();
  if (k == 1 && !overlay_) return picture;
  const gdi::Size size = zoomed(picture.size());
  if (shown_.size() != size) shown_ = gdi::Image(size, gdi::whitePixel);
  if (picture.isUniform() && !overlay_) {
    shown_.fill(picture.uniformColour());
    return shown_;
  }
  // Nearest neighbour: each pixel k times along its row, each row k times.
  for (int y = 0; y < picture.height(); ++y) {
    const gdi::Pixel* in = picture.row(y);
    gdi::Pixel* out = shown_.row(y * k);
    for (int x = 0; x < picture.width(); ++x) std::fill_n(out + x * k, k, in[x]);
    for (int copy = 1; copy < k; ++copy) std::copy_n(out, size.width, shown_.row(y * k + copy));
  }
  return shown_;
}

bool VideoWriter::sendPicture(const gdi::Image& picture, std::uint64_t copies, std::string& error) {
  if (format_->input == VideoInput::pal8) {
    if (!palette_.fill(picture, frame_))
      return fail("the picture has more than 256 colours, more than a GIF holds: use .mkv", error);
    return sendFrames(frame_.data(), frame_.size(), copies, error);
  }
  // Rows without gaps, each pixel's bytes blue, green, red, opaque: "bgr0".
  if (const gdi::Pixel* pixels = picture.data())
    return sendFrames(reinterpret_cast<const unsigned char*>(pixels),
                      picture.pixelCount() * sizeof(gdi::Pixel), copies, error);
  // A picture of one colour keeps only one row: repeat it.
  frame_.resize(picture.pixelCount() * sizeof(gdi::Pixel));
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(frame_.data() + picture.bytesPerLine() * static_cast<std::size_t>(y),
                picture.row(y), picture.bytesPerLine());
  return sendFrames(frame_.data(), frame_.size(), copies, error);
}

bool VideoWriter::takePicture(const gdi::Image& picture, std::string& error) {
  if (!feed_ && !startEncoder(picture.size(), error)) return false;
  if (picture.size() != pictures_)
    return fail("the colony window changed its size during the run", error);
  if (!run_.force && pushed_ + due_ > mostFrames)
    return fail(tooManyFrames(pushed_ + due_, "by simulated second " + shortestText(dueTime_)),
                error);
  const gdi::Image& shown = videoPicture(picture);
  if (!overlay_) return sendPicture(shown, due_, error);
  // Each frame tells its own time: on simulated time the frame's, on ticks the event's.
  const OverlayFacts facts = overlayFactsAt(dueTime_);
  const std::uint64_t first = schedule_.planned() - due_;
  for (std::uint64_t k = 0; k < due_ && !stopSignalled(); ++k) {
    OverlayFacts now = facts;
    if (!schedule_.onTicks()) now.time = schedule_.timeOf(first + k);
    overlay_->draw(shown_, now);
    if (!sendPicture(shown_, 1, error)) return false;
  }
  return true;
}

bool VideoWriter::givenUp(std::string& error) {
  encoder().abort();
  return fail("ffmpeg did no work for " + std::to_string(Patience::grace.count()) +
                  " s after the stop signal: '" + options_.file + "' is not written",
              error);
}

// Ends the encoder's input, waits for it and checks what it wrote.
bool VideoWriter::finishVideo(std::string& error) {
  const bool sent = feed_->close();
  if (encoder().gaveUp()) return givenUp(error);
  std::string why;
  const bool finished = encoder().finish(why);
  if (encoder().gaveUp()) return givenUp(error);
  if (!finished || !sent)
    return fail(encoderFailure(why.empty() ? "ffmpeg ended before the last frame" : why), error);
  if (!failedWriteIn(encoder().messages()).empty()) return fail(encoderFailure(""), error);
  if (!encoder().reportedSize())
    return fail(encoderFailure("ffmpeg did not say that it finished the file"), error);
  if (!videoIsWhole(file_.path(), *encoder().reportedSize(),
                    {feed_->sent(), options_.framesPerSecond()}, why))
    return fail(encoderFailure(why), error);
  if (!file_.commit(why))
    return fail("cannot put the finished video at '" + options_.file + "': " + why, error);
  return true;
}

bool VideoWriter::runEnded(std::string& error) {
  if (failed_) return true;  // said already
  if (!feed_) return fail("the run gave no frame, so there is no video to write", error);
  return finishVideo(error);
}
