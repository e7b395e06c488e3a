// A runtime folder of the program's own for the desktop toolkit.
#pragma once

// Without XDG_RUNTIME_DIR (a root shell, a service, a bare ssh session) the
// toolkit picks a folder itself and says so on the standard error stream at
// every start, which reads like an error. When the variable is unset or
// empty, names the user's folder TMPDIR/formix-runtime-UID (TMPDIR, else
// /tmp) in it for this process: made with mode 0700 when missing, its mode
// made 0700 when it is the user's own folder. A folder of that name that is
// not the user's own (a link, a file, another user's) is not used, and the
// toolkit falls back as it always did. A variable that is set is left alone.
// Call before the toolkit starts.
void useOwnRuntimeFolderUnlessOneIsSet();
