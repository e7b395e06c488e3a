#include "text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos {

namespace {

// A pipe has no size to bound it: one that never ends must not fill the memory.
constexpr std::size_t pipeLimit = std::size_t{64} << 20;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_;
};

enum class Ending { atEnd, readError, pastLimit };

// Reads on to the end of the file, or past `limit` bytes; errno tells a read error.
Ending readRest(int fd, std::string& content, std::size_t limit)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return Ending::atEnd;
        if (got < 0) {
            if (errno == EINTR) continue;
            return Ending::readError;
        }
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > limit) return Ending::pastLimit;
    }
}

// Whether a pipe opened without waiting has a program writing to it (or data
// left by one): its first byte, if there is one yet, goes to `content`. A pipe
// that no program writes to would only ever read as an empty file.
bool pipeHasWriter(int fd, std::string& content)
{
    char first = 0;
    const ssize_t got = ::read(fd, &first, 1);
    if (got == 1) content += first;
    return got != 0;  // nothing yet (EAGAIN) means a writer that has still to write
}

}  // namespace

std::optional<std::string> readTextFile(const std::string& path, std::string& error)
{
    // Without O_NONBLOCK, opening a named pipe waits for a program to write to it.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))) {
        error = "cannot read " + path + ": not a regular file";
        return std::nullopt;
    }
    const bool pipe = S_ISFIFO(status.st_mode);
    std::string content;
    if (pipe && !pipeHasWriter(file.fd(), content)) {
        error = "cannot read " + path + ": no program writes to the pipe";
        return std::nullopt;
    }
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    switch (readRest(file.fd(), content, pipe ? pipeLimit : SIZE_MAX)) {
    case Ending::atEnd: return content;
    case Ending::readError: error = "cannot read " + path + ": " + std::strerror(errno); break;
    case Ending::pastLimit:
        error = "cannot read " + path + ": the pipe gives more than " + std::to_string(pipeLimit >> 20) + " MiB";
        break;
    }
    return std::nullopt;
}

}  // namespace dos
