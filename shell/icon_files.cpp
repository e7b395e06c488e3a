// formix-icon-files DIR: writes the icon "AnAnt" as desktop icon themes want
// it, DIR/SIZExSIZE/apps/formix.png at the usual sizes. The build runs it for
// installing; it is not installed itself.
#include <QDir>
#include <QImage>
#include <cstdio>

#include "shell/anticon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: formix-icon-files DIR\n");
    return 2;
  }
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QString("%1/%2x%2/apps").arg(argv[1]).arg(side);
    const QString file = folder + "/formix.png";
    if (!QDir().mkpath(folder) || !antIconAtSize(side).save(file, "PNG")) {
      std::fprintf(stderr, "formix-icon-files: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
