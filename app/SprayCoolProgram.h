// The desktop program's run from start to end, shared by the shipped
// `spraycool` and the start-up benchmark's probe build (bench/), which differ
// only in what they attach to the shown window.
#pragma once

#include <functional>

class MainWindow;

// Start-up in this order: the model's start-up step, the known fluids (the
// shipped ones and the user's folder, LoadStandardFluids), the application
// object, the main window from its layout (no model run, no change event),
// then `whenShown` with the shown window, then the message loop, whose first
// task is the box of the fluid files' messages (refused files of the user's
// folder, warnings) where there are any. "Exit" or the close box ends the
// loop; then the model's shut-down step, and the window and the application
// object are destroyed, in that order. Returns the loop's exit code.
int RunSprayCool(int argc, char** argv, const std::function<void(MainWindow&)>& whenShown = {});
