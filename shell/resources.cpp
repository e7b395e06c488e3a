#include "shell/resources.h"

#include "platform/owl/mdi.h"
#include "platform/user/user.h"
#include "shell/anticonpixels.h"
#include "shell/mdiframe.h"

void registerFormixResources() {
  RegisterMenuResource(frameMenuName,
                       {Popup("&Animation", {MenuItem("St&art", TDSMDIFrame::cmStart),
                                             MenuItem("&Pause", TDSMDIFrame::cmPause),
                                             MenuItem("St&op", TDSMDIFrame::cmStop)}),
                        Popup("&Fenster", {MenuItem("&Cascade", CM_CASCADECHILDREN),
                                           MenuItem("&Tile", CM_TILECHILDREN),
                                           MenuItem("Arrange &Icons", CM_ARRANGEICONS)})});
  RegisterIconResource(antIconName, antIconPixels());
}
