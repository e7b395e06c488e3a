// What every program answers to --version.
#pragma once

#include <string>

namespace startup {

// The release of the build (the project's version number) and the revision
// of the sources it was built from (git describe; "unknown" outside a
// checkout).
[[nodiscard]] const char* releaseVersion();
[[nodiscard]] const char* sourcesRevision();

// Whether the command line is --version alone: the one form of it that the
// programs which otherwise ignore their words answer.
[[nodiscard]] bool asksForVersion(int argc, const char* const* argv);

// "PROGRAM (formix) RELEASE" as GNU programs print it, then the revision
// when the build knows it.
[[nodiscard]] std::string versionText(const char* program);

// Writes versionText(program) to the standard output. False when the output
// did not take it, after one line on the standard error stream that names
// `program` and the system's reason.
[[nodiscard]] bool writeVersion(const char* program);

}  // namespace startup
