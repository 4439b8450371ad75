#include "ui/FluidMessageBox.h"

#include "ui/ApplicationTitle.h"

FluidMessageBox::FluidMessageBox(std::span<const FluidLoadMessage> messages, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, ApplicationTitle(), TextOf(messages), QMessageBox::Ok, parent) {
  setTextFormat(Qt::PlainText);  // a path may hold '<'
}

QString FluidMessageBox::TextOf(std::span<const FluidLoadMessage> messages) {
  QStringList lines;
  // A refused file says so, as spray-eval and the Python module say it.
  for (const FluidLoadMessage& message : messages)
    lines << QString::fromStdString(message.Text) + (message.Refused ? QStringLiteral(" (not loaded)") : QString());
  return lines.join(QLatin1Char('\n'));
}

std::vector<FluidLoadMessage> WarningMessages(const FluidAdded& added) {
  std::vector<FluidLoadMessage> messages;
  if (!added.New) return messages;  // told when it was loaded first
  for (const FluidFileWarning& warning : added.Warnings) messages.push_back({false, warning.Message});
  return messages;
}

void ShowFluidMessages(std::span<const FluidLoadMessage> messages, QWidget* window) {
  if (messages.empty()) return;
  auto* box = new FluidMessageBox(messages, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}
