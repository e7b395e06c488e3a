// Linked into the harnesses of the console side: a failed assertion of the
// DOS run time is a finding, so it must abort rather than exit.
#include "platform/dos/dosassert.h"

namespace {
[[maybe_unused]] const bool assertionsAbort = (dosAssertionsAbort(), true);
}
