#include "recording.h"

#include "capture.h"
#include "platform/dos/append_file.h"

#include <cstdlib>
#include <optional>

namespace magcard {

namespace {
std::optional<dos::AppendFile> recordFile;
std::string recordPath;
std::string writeError;  // the first failed write, if any

void noteWriteError(const std::string& reason)
{
    if (writeError.empty())
        writeError = "cannot write the swipes to " + recordPath + " (MAGCARD_SAVE): " + reason;
}
}  // namespace

bool startRecording(std::string& error)
{
    const char* path = std::getenv("MAGCARD_SAVE");
    if (path == nullptr || *path == '\0') return true;
    recordPath = path;
    writeError.clear();
    std::string reason;
    recordFile = dos::AppendFile::open(path, reason);
    if (recordFile) return true;
    error = std::string("cannot open ") + path + " to record the swipes (MAGCARD_SAVE): " + reason;
    return false;
}

bool recordCapture()
{
    if (!recordFile) return true;
    if (!writeError.empty()) return false;
    std::string line = "raw:";
    for (int i = 1; i < sampleCount; ++i) line += static_cast<char>('0' + dataBits[i]);
    line += '\n';
    // Written out at once: a swipe stays recorded even if the program is killed.
    std::string reason;
    if (recordFile->append(line, reason)) return true;
    noteWriteError(reason);
    return false;
}

bool stopRecording(std::string& error)
{
    std::string reason;
    if (recordFile && !recordFile->close(reason)) noteWriteError(reason);
    recordFile.reset();
    error = writeError;
    return writeError.empty();
}

}  // namespace magcard
