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

// Reads on until the end; -1 with errno on a read error, 1 past `limit`.
int readRest(int fd, std::string& content, std::size_t limit)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > limit) return 1;
    }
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
    if (pipe) {
        // Data or a writer that has yet to write is input; a pipe that no
        // program writes to would only ever give an empty file.
        char first = 0;
        const ssize_t got = ::read(file.fd(), &first, 1);
        if (got == 0) {
            error = "cannot read " + path + ": no program writes to the pipe";
            return std::nullopt;
        }
        if (got == 1) content += first;
    }
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    const int result = readRest(file.fd(), content, pipe ? pipeLimit : SIZE_MAX);
    if (result < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (result > 0) {
        error = "cannot read " + path + ": the pipe gives more than " + std::to_string(pipeLimit >> 20) +
                " MiB";
        return std::nullopt;
    }
    return content;
}

}  // namespace dos
