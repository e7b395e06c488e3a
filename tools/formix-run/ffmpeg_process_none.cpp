// The web build runs under Node, which starts no programs for it: no ffmpeg,
// so --video says why and the run does not begin.
#include "tools/formix-run/ffmpeg_process.h"

namespace {

constexpr const char* noPrograms =
    "this build of formix-run cannot start ffmpeg (it runs under Node)";

}  // namespace

FfmpegProcess::~FfmpegProcess() = default;

bool FfmpegProcess::start(const std::vector<std::string>&, std::string& error) {
  error = noPrograms;
  return false;
}

bool FfmpegProcess::send(const void*, std::size_t) { return false; }

bool FfmpegProcess::finish(std::string& error) {
  error = noPrograms;
  return false;
}

void FfmpegProcess::abort() { kill(); }

// Nothing was ever opened.
void FfmpegProcess::kill() { pid_ = input_ = messageFd_ = -1; }

bool ffmpegHasEncoder(std::string_view, std::string_view, std::string& error) {
  error = noPrograms;
  return false;
}
