// The one QApplication of the chart tests, made when first wanted: charts are
// drawn off-screen, but Qt's fonts and scenes need an application object.
#pragma once

#include <QApplication>

namespace charttest {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "chart-tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace charttest
