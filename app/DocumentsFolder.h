// The folder the installed desktop entry starts the window in: the user's
// documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, as
// `xdg-user-dir DOCUMENTS` reads it), or the home folder where that folder
// does not exist. A desktop entry's Path= expands no variables, so the entry
// runs `spraycool --documents` and the program changes folder itself: the
// results file's default, SprayResults.txt in the working folder, then lies
// among the user's documents rather than in / or the home folder.
#pragma once

#include <QString>

QString DocumentsFolder();
