#include "recording.h"

#include "capture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace magcard {

namespace {
std::FILE* recordFile = nullptr;
std::string recordPath;
std::string writeError;  // the first failed write, if any
}

bool startRecording(std::string& error)
{
    const char* path = std::getenv("MAGCARD_SAVE");
    if (path == nullptr || *path == '\0') return true;
    recordFile = std::fopen(path, "a");
    recordPath = path;
    writeError.clear();
    if (recordFile != nullptr) return true;
    error = std::string("cannot open ") + path + " to record the swipes (MAGCARD_SAVE): " +
            std::strerror(errno);
    return false;
}

void recordCapture()
{
    if (recordFile == nullptr) return;
    std::fputs("raw:", recordFile);
    for (int i = 1; i < sampleCount; ++i) std::fputc('0' + dataBits[i], recordFile);
    std::fputc('\n', recordFile);
    // Written out at once: a swipe stays recorded even if the program is killed.
    if ((std::fflush(recordFile) != 0 || std::ferror(recordFile)) && writeError.empty())
        writeError = "cannot write the swipes to " + recordPath + " (MAGCARD_SAVE): " + std::strerror(errno);
}

bool stopRecording(std::string& error)
{
    if (recordFile != nullptr && std::fclose(recordFile) != 0 && writeError.empty())
        writeError = "cannot write the swipes to " + recordPath + " (MAGCARD_SAVE): " + std::strerror(errno);
    recordFile = nullptr;
    error = writeError;
    return writeError.empty();
}

}  // namespace magcard
