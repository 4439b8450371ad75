// The window asks for the font families of its layout ("MS Sans Serif",
// "Courier New", "Arial"). Linux has none of them; these substitutions map
// each to an installed face with the same or close metrics, so that every
// label and caption fits its fixed box.
#pragma once

#include <QString>

struct FontSubstitution {
  const char* Requested;
  const char* Installed;  // Debian package fonts-liberation
};

inline constexpr FontSubstitution FontSubstitutions[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
};

// Installs the substitutions; call once after the application object exists
// and before the window is created.
void InstallFontSubstitutions();
