// The program's version, as the front-ends show it (`--version`, a study's
// and an export's header). The build checks it against the project's version
// (report/CMakeLists.txt), so the two cannot drift apart.
#pragma once

inline constexpr const char* ProgramVersion = "1.0";
