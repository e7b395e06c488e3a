#include "tools/formix-sweep/result_row.h"

#include "tools/common/exact_number.h"
#include "tools/common/run_parameters.h"

namespace {

std::string lastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

std::vector<std::string> formixRunWords(const DesignRun& run, const std::string& seriesPath,
                                        std::optional<double> seriesEvery) {
  std::vector<std::string> words = run.arguments();
  // The sweep's runs share the cores: each hashes its trace on one thread
  // beside its own, rather than on all.
  words.insert(words.end(), {"--summary", "json", "--workers", "1"});
  if (seriesEvery)
    words.insert(words.end(),
                 {"--series", seriesPath, "--series-every", shortestText(*seriesEvery)});
  return words;
}

Row runOptions(const DesignRun& run) {
  std::vector<std::string> words = {"formix-run"};
  for (const std::string& word : run.arguments()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  // The design checked every value with this parser, so it reads them all.
  RunOptions parsed;
  std::string unused;
  static_cast<void>(parseRunOptions(static_cast<int>(argv.size()), argv.data(), parsed, unused));
  Row options = parameterValues(parsed);
  options["seed"] = run.seed ? Row(*run.seed) : Row();
  return options;
}

Row resultRow(const DesignRun& run, const FinishedRun& finished,
              std::optional<double> timeoutSeconds) {
  Row summary;
  std::string error;
  if (finished.timedOut) {
    error = "timed out after " + secondsText(timeoutSeconds.value_or(0.0)) + " s";
  } else if (finished.exitCode != 0) {
    error = lastLine(finished.err);
    if (error.empty())
      error = finished.exitCode > 128
                  ? "killed by signal " + std::to_string(finished.exitCode - 128)
                  : "exit code " + std::to_string(finished.exitCode);
  } else {
    summary = Row::parse(lastLine(finished.out), nullptr, false);
    if (summary.is_discarded() || !summary.is_object()) {
      summary = Row();
      error = "formix-run printed no summary";
    }
  }
  return {{"index", run.index},
          {"id", run.id},
          {"options", runOptions(run)},
          {"summary", summary},
          {"exit_code", finished.exitCode},
          {"error", error.empty() ? Row() : Row(error)}};
}
