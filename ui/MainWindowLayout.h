// The main window's fixed layout in one place: the place and size of every
// control in pixels at 96 dots per inch (Qt's high-DPI scaling enlarges the
// whole window on a denser screen), the fonts and the panel colours. Places
// are in the parent's client area.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace MainWindowLayout {

// The window: its outer size on the screen and where it is placed. The client
// area is the outer size less a classic sizeable frame (4-pixel borders and a
// 19-pixel caption); the frame itself is the window manager's.
inline constexpr QPoint WindowPosition{253, 195};
inline constexpr QSize WindowOuterSize{945, 732};
inline constexpr int FrameBorder = 4;
inline constexpr int FrameCaption = 19;
inline constexpr int FrameWidth = 2 * FrameBorder;
inline constexpr int FrameHeight = 2 * FrameBorder + FrameCaption;
inline constexpr QSize WindowClientSize{WindowOuterSize.width() - FrameWidth, WindowOuterSize.height() - FrameHeight};

// PageControl1: fills the client area; every tab has this size.
inline constexpr QSize TabSize{80, 25};

// "User Input" and "Details" scroll where the tab is smaller than their
// controls' extent and this margin to the right and below.
inline constexpr int ScrolledPageMargin = 8;

// On "User Input".
inline constexpr QRect ExitButton{104, 501, 97, 41};
inline constexpr QRect PrintGraphButton{104, 424, 97, 41};
inline constexpr QRect Chart{328, 48, 497, 505};
inline constexpr QRect BannerPicture{16, 572, 825, 89};

inline constexpr QRect NozzlePanel{24, 32, 273, 145};
inline constexpr QPoint DiameterLabel{24, 27};  // labels size themselves to their text
inline constexpr QRect DiameterField{208, 24, 60, 22};
inline constexpr QPoint PressureDropLabel{24, 66};
inline constexpr QRect PressureDropField{208, 60, 60, 22};
inline constexpr QPoint DistanceLabel{24, 105};
inline constexpr QRect DistanceField{208, 100, 60, 22};

inline constexpr QRect StatusPanel{24, 213, 273, 129};
inline constexpr QRect FluidList{32, 24, 145, 21};
// Entries shown when dropped down: the nine built-in and five shipped
// fluids, "Add fluid file…" and one more; a longer list scrolls.
inline constexpr int FluidListEntries = 16;
inline constexpr QPoint TemperatureLabel{24, 92};
inline constexpr QRect TemperatureField{189, 91, 60, 22};

// On "Details".
inline constexpr QRect AppendResultsButton{720, 608, 120, 40};
// Where appends go, and "Results File…", beside the button.
inline constexpr QRect ResultsFileRow{100, 600, 610, 56};
// A study saved and opened, above the report.
inline constexpr QRect SaveStudyButton{100, 14, 110, 30};
inline constexpr QRect OpenStudyButton{220, 14, 110, 30};
inline constexpr QRect ReportBox{100, 56, 680, 520};

// Fonts. The families are mapped to installed faces at start (FontSetup).
inline constexpr const char* WindowFontFamily = "MS Sans Serif";
inline constexpr int WindowFontPoints = 8;
inline constexpr const char* ReportBoxFontFamily = "Courier New";
inline constexpr int ReportBoxFontPoints = 8;
// The status panel's font, carried to the controls inside it.
inline constexpr int StatusPanelAcceptedPoints = 8;
inline constexpr int StatusPanelRefusedPoints = 10;

// Colours, the classic Windows values of the system colours named.
inline constexpr QColor StatusPanelStartColour{212, 208, 200};     // clInactiveCaptionText
inline constexpr QColor StatusPanelAcceptedColour{192, 220, 192};  // clMoneyGreen
inline constexpr QColor StatusPanelRefusedColour{255, 0, 0};       // clRed
inline constexpr QColor NozzlePanelColour{166, 202, 240};         // clGradientActiveCaption

}  // namespace MainWindowLayout
