#include "ui/FontSetup.h"

#include <QFont>

void InstallFontSubstitutions() {
  for (const FontSubstitution& s : FontSubstitutions)
    QFont::insertSubstitution(QString::fromLatin1(s.Requested), QString::fromLatin1(s.Installed));
}
