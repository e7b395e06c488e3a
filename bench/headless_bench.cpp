// The headless tools as whole processes, in one run, as ratios:
//
//   start-up      formix-run --events 0 against /bin/true: median wall time of
//                 runs taken in turn, from an empty folder
//   memory        peak resident set of a run of 2 and of 10 000 ants
//   frames        processor time per PNG frame: our writer against Qt's on
//                 the same pictures, in this process; and whole runs with
//                 --frames (painting, encoding, writing)
//   sweep         200 runs of 20 000 events, --jobs 1 and one job a core:
//                 wall time per run
//
// headless_bench [--tools DIR] [--reference DIR] [--quick]
//   --tools DIR      the formix-run and formix-sweep to measure (default: this
//                    build's; build/static/tools for the static ones)
//   --reference DIR  the same programs of the build before, measured beside
//   --quick          fewer repetitions and a sweep of 40 runs
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "platform/gdi/png/png_encoder.h"
#include "tools/formix-run/run/headless_windows.h"
#include "views/animationwindow.h"

// Starts the tools as child processes, waits for each one and prints its cost, mostly beside a
// rival's. main gathers the folders of programs to compare, makes a scratch folder and hands both
// to the parts in turn, which run one after another so that they do not compete for the machine.
// The parts that time whole programs go through measure(), and the memory figures add GNU time
// around the command. encoders() alone works inside this process, on pictures it paints first. A
// child that cannot start or does not exit with 0 ends the whole bench with status 1, so no figure
// comes from a failed run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the clock and wait4 tell of one finished child. ru_maxrss is in kilobytes on Linux;
// memory() does not use it but asks peakKilobytes().
struct Measured {
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user and system, the child's threads and children included
  long peakKilobytes = 0;
};

// Runs a program from `folder`, its output thrown away.
Measured measure(const std::vector<std::string>& command, const fs::path& folder) {
  // The pointers borrow the strings of `command`, which outlive the spawn. posix_spawn takes a
  // mutable argv, hence the cast, and needs the closing null.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Only the child changes folder, so relative paths it writes to land in `folder` while this
  // process stays where it is.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The file actions are ready before the clock starts, so the wall time covers the spawn, the run
  // and the wait, not the preparation.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "headless_bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child; getrusage with RUSAGE_CHILDREN would add up all the
  // children waited for so far.
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "headless_bench: %s failed\n", argv[0]);
    std::exit(1);
  }
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {std::chrono::duration<double>(end - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

// Takes a copy, so that sorting leaves the caller's order alone. The list must not be empty. Of an
// even count it returns the upper of the two middle values: of 50 times, the 26th smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A folder of programs under the label its rows are printed with. The first entry of the list is
// the one sweeps() holds the others against.
struct Tools {
  std::string label;
  fs::path folder;
  [[nodiscard]] std::string run() const { return (folder / "formix-run").string(); }
  [[nodiscard]] std::string sweep() const { return (folder / "formix-sweep").string(); }
};

// Each round runs /bin/true and then each tool once, so that a slow spell of the machine falls on
// all of them. The medians are then divided by that of /bin/true, which stands for the bare cost
// of starting a process.
void startUp(const std::vector<Tools>& tools, const fs::path& empty, int repetitions) {
  std::vector<double> trueTimes;
  std::vector<std::vector<double>> times(tools.size());
  for (int i = 0; i < repetitions; ++i) {
    trueTimes.push_back(measure({"/bin/true"}, empty).wallSeconds);
    for (std::size_t t = 0; t < tools.size(); ++t)
      times[t].push_back(measure({tools[t].run(), "--events", "0"}, empty).wallSeconds);
  }
  const double base = median(trueTimes);
  std::printf("start-up, median of %d runs each, taken in turn\n", repetitions);
  std::printf("  %-34s %8.2f ms\n", "/bin/true", base * 1e3);
  for (std::size_t t = 0; t < tools.size(); ++t)
    std::printf("  %-34s %8.2f ms  %5.2fx /bin/true\n",
                ("formix-run --events 0 (" + tools[t].label + ")").c_str(), median(times[t]) * 1e3,
                median(times[t]) / base);
}

// The peak resident set of a run, in kilobytes, as GNU time reports it: a
// child's own count would start from the size of this process, which it
// replaces when it starts.
long peakKilobytes(const std::vector<std::string>& command, const fs::path& folder) {
  const fs::path report = folder / "peak";
  // GNU time writes the peak to a file because measure() throws the output away. It exits with the
  // command's own status, so measure() still notices a failed run.
  std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", report.string()};
  timed.insert(timed.end(), command.begin(), command.end());
  measure(timed, folder);
  long kilobytes = 0;
  // A report that is missing or does not begin with a number gives 0.
  if (FILE* file = std::fopen(report.c_str(), "r")) {
    if (std::fscanf(file, "%ld", &kilobytes) != 1) kilobytes = 0;
    std::fclose(file);
  }
  return kilobytes;
}

void memory(const std::vector<Tools>& tools, const fs::path& folder) {
  std::printf("peak memory (maximum resident set), 1000 events\n");
  for (const char* ants : {"2", "10000"})
    for (const Tools& t : tools)
      std::printf("  %-34s %8.2f MB\n", (std::string(ants) + " ants (" + t.label + ")").c_str(),
                  static_cast<double>(
                      peakKilobytes({t.run(), "--ants", ants, "--events", "1000"}, folder)) /
                      1024.0);
}

// Processor seconds of this process so far.
double ownCpuSeconds() {
  // This clock adds up all the threads of the process, so an encoder that shares its work among
  // threads is charged for the whole of it.
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Pictures of the default colony window, one every `every` events.
std::vector<gdi::Image> colonyPictures(int ants, double delay, int count, int every) {
  // The colony's settings are globals, so they are set before the windows are made, and they keep
  // these values after the return.
  numberOfAnts = static_cast<std::int16_t>(ants);
  antStartDelay = delay;
  HeadlessWindows windows(std::nullopt, std::nullopt);
  windows.run.start();
  windows.paintPending();
  std::vector<gdi::Image> pictures;
  // With count 40 and every 5 the run ticks 200 times, and pictures are taken after ticks 5, 10
  // and so on to 200.
  for (int i = 0; i < count * every; ++i) {
    windows.run.tick();
    if ((i + 1) % every == 0) pictures.push_back(windows.colonyPicture());
  }
  windows.run.stop();
  return pictures;
}

// All the pictures are painted and kept before the first clock reading, so the times hold encoding
// without painting, and both writers get the same pixels.
void encoders(int count) {
  std::printf("processor time per PNG frame, the same pictures (%d each)\n", count);
  for (const auto& [label, ants, delay] :
       {std::tuple{"default colony", 2, 1.0}, std::tuple{"1000 ants at once", 1000, 0.0}}) {
    const std::vector<gdi::Image> pictures = colonyPictures(ants, delay, count, 5);
    std::string png;
    std::size_t ourBytes = 0, qtBytes = 0;
    double start = ownCpuSeconds();
    for (const gdi::Image& picture : pictures) {
      if (!gdi::EncodePng(picture, png)) std::exit(1);
      ourBytes += png.size();
    }
    const double ours = (ownCpuSeconds() - start) / count;
    start = ownCpuSeconds();
    for (const gdi::Image& picture : pictures) {
      // The writer formix-run used before: Qt's, on a 32-bit image.
      QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
      // Copied row by row, since the two images need not lay out their rows alike. A picture's row
      // must fit a row of the QImage, which has four bytes a pixel. The copy counts towards Qt's
      // time.
      for (int y = 0; y < picture.height(); ++y)
        std::memcpy(image.scanLine(y), picture.row(y), picture.bytesPerLine());
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG")) std::exit(1);
      qtBytes += static_cast<std::size_t>(bytes.size());
    }
    const double qt = (ownCpuSeconds() - start) / count;
    // The last figure is Qt's time over ours: 6 ms against 2 ms prints 3.00x.
    std::printf("  %-18s ours %6.3f ms (%5.1f KB)  Qt's %6.3f ms (%5.1f KB)  %5.2fx faster\n",
                label, ours * 1e3, static_cast<double>(ourBytes) / count / 1024, qt * 1e3,
                static_cast<double>(qtBytes) / count / 1024, qt / ours);
  }
}

// Runs the same command without and with --frames and divides the difference in processor time by
// the number of frames, so the simulation and the start-up cancel out.
void frameRuns(const std::vector<Tools>& tools, const fs::path& folder) {
  std::printf("whole runs with --frames, processor time per frame (painting, encoding, writing)\n");
  const std::vector<std::pair<const char*, std::vector<std::string>>> runs = {
      {"default colony, 1000 frames", {"--events", "1000"}},
      {"1000 ants at once, 300 frames",
       {"--ants", "1000", "--delay", "0", "--events", "1500", "--every", "5"}}};
  for (const auto& [label, words] : runs)
    for (const Tools& t : tools) {
      const fs::path frames = folder / "frames";
      std::vector<std::string> command{t.run()};
      command.insert(command.end(), words.begin(), words.end());
      const Measured without = measure(command, folder);
      command.insert(command.end(), {"--frames", frames.string()});
      const Measured with = measure(command, folder);
      // The frames are counted from the folder, not worked out from the options, so anything else
      // lying there would count as a frame.
      const auto count = static_cast<double>(
          std::distance(fs::directory_iterator(frames), fs::directory_iterator()));
      // Emptied before the next run, whose count would otherwise include these frames.
      fs::remove_all(frames);
      std::printf("  %-34s %8.3f ms\n", (std::string(label) + " (" + t.label + ")").c_str(),
                  (with.cpuSeconds - without.cpuSeconds) / count * 1e3);
    }
}

// Times whole sweeps, first with one job and then with one a core. hardware_concurrency may return
// 0 when it does not know, hence the lower bound of 1.
void sweeps(const std::vector<Tools>& tools, const fs::path& folder, int replicates) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // Four values of ants, each repeated `replicates` times: 50 replicates make 200 runs, 10 make
  // 40.
  const int runs = 4 * replicates;
  std::printf("sweep of %d runs x 20000 events, wall time per run\n", runs);
  std::vector<double> first;
  for (const unsigned jobs : {1u, cores})
    for (std::size_t t = 0; t < tools.size(); ++t) {
      const fs::path out = folder / "sweep";
      const Measured m = measure({tools[t].sweep(), "--vary", "ants=2,5,10,20", "--replicates",
                                  std::to_string(replicates), "--events", "20000", "--seed", "1",
                                  "--jobs", std::to_string(jobs), "--out", out.string()},
                                 folder);
      fs::remove_all(out);
      const double perRun = m.wallSeconds / runs;
      std::printf("  %-34s %8.2f ms",
                  ("--jobs " + std::to_string(jobs) + " (" + tools[t].label + ")").c_str(),
                  perRun * 1e3);
      // The first tool's time is stored before the others of the same job count are reached, so
      // first.back() is the baseline for this job count and not for the previous one.
      if (t == 0)
        first.push_back(perRun);
      else
        std::printf("  %5.2fx the time of %s", perRun / first.back(), tools[0].label.c_str());
      std::printf("\n");
    }
}

}  // namespace

// A repeated --tools replaces the folder, while each --reference adds another entry to compare. An
// option that lacks its folder falls through to the usage line and status 2.
int main(int argc, char** argv) {
  std::vector<Tools> tools{{"ours", fs::path(FORMIX_RUN_PATH).parent_path()}};
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--quick") {
      quick = true;
    } else if ((word == "--tools" || word == "--reference") && i + 1 < argc) {
      // Made absolute because the children are started from another folder, where a relative path
      // would no longer lead to the programs.
      const fs::path folder = fs::absolute(argv[++i]);
      if (word == "--tools")
        tools.front().folder = folder;
      else
        tools.push_back({"before", folder});
    } else {
      std::fprintf(stderr, "usage: headless_bench [--tools DIR] [--reference DIR] [--quick]\n");
      return 2;
    }
  }
  for (const Tools& t : tools) std::printf("%s: %s\n", t.label.c_str(), t.folder.c_str());
  // The process id in the name keeps two benches running at once out of each other's files.
  const fs::path folder =
      fs::temp_directory_path() / ("headless-bench-" + std::to_string(getpid()));
  // A folder of its own for the start-up runs, since the later parts write their reports, frames
  // and sweeps into the one above it.
  fs::create_directories(folder / "empty");
  startUp(tools, folder / "empty", quick ? 50 : 300);
  memory(tools, folder);
  encoders(quick ? 40 : 200);
  frameRuns(tools, folder);
  sweeps(tools, folder, quick ? 10 : 50);
  fs::remove_all(folder);
}
