#pragma once
// The window-object layer: TModule/TApplication, TWindow with its response
// table, TMDIFrame, TButton, TDialog and TInputDialog. See owl/window.h for
// how responses are registered and owl/module.h for running headless.

#include "owl/button.h"
#include "owl/dialog.h"
#include "owl/mdi.h"
#include "owl/module.h"
#include "owl/window.h"
