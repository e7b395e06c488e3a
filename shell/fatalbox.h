// Fatal failures shown to the user: besides the standard error stream, a
// system-modal message box with the stop icon, titled with the program's file name.
#pragma once

// `programPath` as the program was started (argv[0]); its last part is the title.
void installFatalMessageBox(const char* programPath);

// The last part of a path: "formix" for "build/release/shell/formix".
[[nodiscard]] const char* programFileName();
