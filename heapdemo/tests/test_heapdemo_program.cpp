// Runs the heapdemo binary and compares what it writes, byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

[[nodiscard]] std::string readAll(int fd)
{
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Where the program's standard output goes.
enum class Output { pipe, fullDevice, closed };

// The program writes far less than a pipe holds, so it never waits for the
// reader and both pipes can be read after it has ended.
[[nodiscard]] ProgramRun runHeapdemo(std::vector<std::string> args, Output output = Output::pipe)
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == Output::pipe)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else if (output == Output::fullDevice)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    args.insert(args.begin(), HEAPDEMO_PROGRAM);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, HEAPDEMO_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    run.out = readAll(out[0]);
    run.err = readAll(err[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST(HeapdemoProgram, EndsWithTheFailedBalanceAssertionAndExitCode3)
{
    const ProgramRun run = runHeapdemo({});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "Assertion failed: _heapdbg_membalance==0L, file heapdemo/heapdemo.cpp, line 43\n"
              "\r\nabnormal program termination\r\n");
}

TEST(HeapdemoProgram, HelpDescribesTheProgram)
{
    const ProgramRun run = runHeapdemo({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, testing::StartsWith("usage: heapdemo\n"));
    EXPECT_EQ(run.err, "");
}

TEST(HeapdemoProgram, HelpThatCannotBeWrittenIsOneLineAndExitCode1)
{
    for (const auto& [output, reason] : {std::pair{Output::fullDevice, "No space left on device"},
                                         std::pair{Output::closed, "Bad file descriptor"}}) {
        const ProgramRun run = runHeapdemo({"--help"}, output);
        EXPECT_EQ(run.exitCode, 1) << reason;
        EXPECT_EQ(run.err, std::string("heapdemo: cannot write the usage: ") + reason + "\n");
    }
}

TEST(HeapdemoProgram, OtherWordsAreIgnored)
{
    const ProgramRun run = runHeapdemo({"fast", "--help"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, testing::StartsWith("Assertion failed: _heapdbg_membalance==0L, file "
                                             "heapdemo/heapdemo.cpp, line 43"));
}

}  // namespace
