// formix-plot: charts of what formix-run and formix-sweep measured, drawn
// off-screen into PNG or SVG files.
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/startup/version.h"
#include "tools/common/message_text.h"
#include "tools/common/run_names.h"
#include "tools/common/whole_file.h"
#include "tools/common/write_signals.h"
#include "tools/formix-plot/chart_sheet.h"
#include "tools/formix-plot/input_file.h"
#include "tools/formix-plot/plot_options.h"
#include "tools/formix-plot/run_summary.h"
#include "tools/formix-plot/series_chart.h"
#include "tools/formix-plot/series_file.h"
#include "tools/formix-plot/sweep_chart.h"
#include "tools/formix-plot/sweep_results.h"

namespace {

// Qt's notes on its surroundings (no XDG_RUNTIME_DIR, say) are no business of
// a command-line tool's user: only its critical messages are passed on.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "formix-plot: Qt: %s\n", message.toLocal8Bit().constData());
}

// Names and texts from the command line and from files come into messages:
// their control characters are shown escaped, so that a message is one line.
int failWith(const std::string& message) {
  std::fprintf(stderr, "formix-plot: %s\n", messageText(message).c_str());
  return 2;
}

enum class Input { unknown, series, sweep };

Input kindOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string first;
  std::getline(in, first);
  if (first.rfind("time", 0) == 0) return Input::series;
  if (first.rfind("{", 0) == 0) return Input::sweep;
  return Input::unknown;
}

bool drawInput(const PlotOptions& o, ChartSheet& sheet, std::string& error) {
  if (!isReadableFile(o.input, error)) return false;
  const Input kind = kindOf(o.input);
  if (kind == Input::series) {
    if (!o.x.empty() || !o.y.empty() || !o.by.empty() || !o.where.empty() || o.pool ||
        o.spreadGiven || o.logX) {
      error =
          "--x, --y, --by, --where, --pool, --error and --log-x chart a sweep's results; a "
          "series is drawn over time";
      return false;
    }
    SeriesTable series;
    std::optional<nlohmann::json> summary;
    return readSeries(o.input, series, error) &&
           findRunSummary(o.input, o.summary, summary, error) &&
           drawSeries(series, o.input, summary, sheet, error);
  }
  if (kind == Input::sweep) {
    const auto check = [&](const char* option, const std::string& name, bool known,
                           const std::string& list) {
      if (known) return true;
      error = std::string(option) + ": " +
              (name.empty() ? std::string("missing, one of: ") : "'" + name + "' is not one of: ") +
              list;
      return false;
    };
    if (!check("--x", o.x, isSweepParameter(o.x), sweepParameters()) ||
        !check("--y", o.y, isSweepMeasure(o.y), sweepMeasures()) ||
        !check("--by", o.by, o.by.empty() || isSweepParameter(o.by), sweepParameters()))
      return false;
    for (const auto& [name, value] : o.where)
      if (!check("--where", name, isSweepParameter(name) || name == untilClearName,
                 sweepParameters() + ", " + untilClearName))
        return false;
    if (!o.summary.empty()) {
      error = "--summary names a series' run; a sweep's rows carry their own";
      return false;
    }
    SweepChartData data;
    if (!readSweep(o.input, {o.x, o.y, o.by, o.where, o.pool, o.spread}, data, error)) return false;
    data.baseSeed = sweepBaseSeed(o.input);
    return drawSweep(data, o.x, o.y, o.by, o.logX, sheet, error);
  }
  error = "'" + o.input + "' is neither a time series (a CSV whose header begins with 'time') " +
          "nor a sweep's results (JSON lines)";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ignoreWriteSignals();
  PlotOptions o;
  if (std::string error; !parsePlotOptions(argc, argv, o, error)) return failWith(error);
  if (o.help) {
    std::fputs(plotUsage().c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout)
               ? 0
               : failWith("cannot write the help text");
  }
  if (o.version) return startup::writeVersion("formix-plot") ? 0 : 2;
  if (!ChartSheet::knowsFormatOf(o.out))
    return failWith("--out: '" + o.out + "' is neither .png nor .svg");
  WholeFile::learnPermissionMask();
  // The charts are drawn into files only: no display is needed or used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietQtMessages);
  QApplication application(argc, argv);
  ChartSheet sheet(QSize(o.width, o.height), o.dpi);
  std::string error;
  if (!drawInput(o, sheet, error) || !sheet.save(o.out, error)) return failWith(error);
  return 0;
}
