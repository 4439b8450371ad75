// The box that shows what loading fluid files had to say: the files of the
// user's folder refused at start and the warnings of the files loaded, one
// line each, as the core wrote them ("PATH:LINE:COLUMN: problem (not
// loaded)", "PATH:LINE: warning: ..."). A warning icon, an OK button, the
// application's title as its caption.
#pragma once

#include <QMessageBox>
#include <span>

#include "data/KnownFluids.h"

class FluidMessageBox : public QMessageBox {
 public:
  FluidMessageBox(std::span<const FluidLoadMessage> messages, QWidget* parent);

  // The box's text: the messages' lines in their order.
  static QString TextOf(std::span<const FluidLoadMessage> messages);
};

// The warnings of a fluid file just loaded, as the box shows them.
std::vector<FluidLoadMessage> WarningMessages(const FluidAdded& added);

// Opens the box over `window` and returns at once, leaving the box to close
// itself; nothing for no messages.
void ShowFluidMessages(std::span<const FluidLoadMessage> messages, QWidget* window);
