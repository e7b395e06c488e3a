#pragma once
// The window-object layer: TModule/TApplication, TWindow with its response
// table, TMDIFrame, TButton, TDialog and TInputDialog. See owl/window.h for
// how responses are registered and owl/module.h for running headless.

#include "platform/owl/button.h"
#include "platform/owl/dialog.h"
#include "platform/owl/mdi.h"
#include "platform/owl/module.h"
#include "platform/owl/window.h"
