#include "heapdemo/program_start.h"

#include <string_view>
#include <vector>

#include "platform/dos/ignored_options.h"
#include "platform/dos/resource_limits.h"
#include "platform/startup/standard_streams.h"

void startHeapdemo(int argc, const char* const* argv) {
  startup::openClosedStandardStreams();
  dos::reportResourceLimits("heapdemo");
  dos::noteIgnoredOptions("heapdemo", std::vector<std::string_view>(argv + 1, argv + argc), true);
}
