// The start-up benchmark's build of spraycool: the shipped program's run,
// with a probe that quits once the window is painted (after one model run
// with --run-once).
#include <QComboBox>

#include "app/SprayCoolProgram.h"
#include "bench/StartupProbe.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
  return RunSprayCool(argc, argv, [](MainWindow& window) {
    // Owned by the window, so it lives as long as the message loop.
    new StartupProbe(window, [&window] { window.InputChange(window.fluidList); }, &window);
  });
}
