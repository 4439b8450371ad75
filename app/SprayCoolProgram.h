// The desktop program's run from start to end, shared by the shipped
// `spraycool` and the start-up benchmark's probe build (bench/), which differ
// only in what they attach to the shown window.
#pragma once

#include <functional>

class MainWindow;

// Start-up in this order: the model's start-up step, the application object,
// the main window from its layout (no model run, no change event), then
// `whenShown` with the shown window, then the message loop. "Exit" or the
// close box ends the loop; then the model's shut-down step, and the window and
// the application object are destroyed, in that order. Returns the loop's
// exit code.
int RunSprayCool(int argc, char** argv, const std::function<void(MainWindow&)>& whenShown = {});
