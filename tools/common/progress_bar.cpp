#include "tools/common/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

std::string clockText(double seconds) {
  const auto whole = static_cast<long long>(seconds);
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

std::size_t terminalWidth(std::FILE* out) {
  winsize size{};
  if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, std::uint64_t total, std::string unit,
                         std::chrono::steady_clock::time_point start)
    : out_(out),
      shown_(isatty(fileno(out)) != 0),
      total_(total),
      unit_(std::move(unit)),
      start_(start) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(std::uint64_t done, std::uint64_t failed, std::string note) {
  done_ = done;
  failed_ = failed;
  note_ = std::move(note);
  const auto now = std::chrono::steady_clock::now();
  if (now - drawn_ < std::chrono::milliseconds(100)) return;
  drawn_ = now;
  draw();
}

void ProgressBar::finish() {
  if (finished_) return;
  finished_ = true;
  draw();
  if (shown_) std::fputc('\n', out_);
}

void ProgressBar::draw() {
  if (!shown_) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  // Leave the last column free: a full line would wrap on some terminals.
  const std::string text =
      line(done_, failed_, total_, unit_, elapsed.count(), terminalWidth(out_) - 1, note_);
  std::fprintf(out_, "\r%s\033[K", text.c_str());
  std::fflush(out_);
}

std::string ProgressBar::line(std::uint64_t done, std::uint64_t failed, std::uint64_t total,
                              const std::string& unit, double elapsedSeconds, std::size_t width,
                              const std::string& note) {
  std::string figures = " " + std::to_string(done) + "/" + std::to_string(total) + " " + unit;
  if (failed > 0) figures += ", " + std::to_string(failed) + " failed";
  if (!note.empty()) figures += ", " + note;
  figures += ", " + clockText(elapsedSeconds) + " elapsed";
  if (done > 0 && done < total)
    figures +=
        ", ~" +
        clockText(elapsedSeconds / static_cast<double>(done) * static_cast<double>(total - done)) +
        " left";
  const std::size_t room = width > figures.size() + 2 ? width - figures.size() - 2 : 0;
  const std::size_t barWidth = std::min<std::size_t>(room, 40);
  if (barWidth < 10) return figures.substr(1, width);
  const std::size_t filled =
      total == 0 ? barWidth
                 : static_cast<std::size_t>(static_cast<double>(barWidth) *
                                            static_cast<double>(done) / static_cast<double>(total));
  return "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "]" + figures;
}
