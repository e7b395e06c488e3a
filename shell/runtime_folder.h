// A runtime folder of the program's own for the desktop toolkit.
#pragma once

// Without XDG_RUNTIME_DIR (a root shell, a service, a bare ssh session) the
// toolkit picks a folder itself and says so on the standard error stream at
// every start, which reads like an error. When the variable is unset or
// empty, makes a private folder (mode 0700) in the temporary folder, names it
// in XDG_RUNTIME_DIR for this process, and removes it with what it holds when
// the program exits. A variable that is set is left alone. Call before the
// toolkit starts.
void usePrivateRuntimeFolderUnlessOneIsSet();
