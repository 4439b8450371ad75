// The "User Input" fluid list: every known fluid's label (FluidListLabel,
// its display name) in FluidIndex order (list position = FluidIndex - 1),
// each with its sources as tooltip and accessible description, then one
// last entry, "Add fluid file…", which asks for a file rather than choosing
// a fluid.
//
// The add entry is chosen only on purpose: from the opened list (mouse or
// keys) or from the list's context menu. Stepping through the closed list
// (arrow keys, Page keys, Home/End, typing a name, the wheel) stops at the
// last fluid. Choosing the add entry puts the list back on the fluid chosen
// before and then asks for a file (AddFluidFileRequested), so the list never
// rests on it and a run never reads it.
#pragma once

#include <QComboBox>
#include <QString>

class FluidList : public QComboBox {
  Q_OBJECT

 public:
  // The add entry's text.
  static const QString AddEntryText;

  // Lists the fluids known now.
  explicit FluidList(QWidget* parent = nullptr);

  // The number of fluid entries; the add entry is at this position.
  int FluidCount() const { return count() - 1; }
  int AddEntryPosition() const { return count() - 1; }

  // Lists every known fluid not listed yet, before the add entry, in
  // FluidIndex order, and labels the listed ones anew. Fluids are never
  // removed, so the listed ones stay.
  void ShowKnownFluids();

  // The chosen entry as the closed list shows it: whole where it fits its
  // text area, else cut with an ellipsis (a long name in a larger font).
  QString ShownText() const;
  QRect TextRect() const;

 signals:
  // A fluid entry chosen by mouse or keys (not by the program).
  void FluidChosen(int position);
  // The add entry chosen, or "Add fluid file…" of the context menu. Sent
  // once the list has gone back to the fluid chosen before, and after the
  // event that chose it has been handled, so the receiver may open a dialog.
  void AddFluidFileRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class Entries;  // the entries, whose add entry the closed list steps over
  void Activated(int position);
  void RequestAddFluidFile();

  Entries* entries_;
  int lastFluid_ = 0;  // the fluid entry chosen last, where the add entry leads back
};
