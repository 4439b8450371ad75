// The context an exported table of designs carries: "# " comment lines at
// its head naming the program's version, the requirement, the ranking, the
// field searched (as spray-eval options that search it again), each fluid's
// sources and the time of the export. pandas.read_csv(..., comment="#")
// skips them and a spreadsheet shows them; the CSV writer quotes any field
// holding '#', so no row is taken for a comment.
#pragma once

#include <string>

#include "model/DesignSearch.h"

// The comment lines, each "# ..." ending in a line feed. `savedAt` is the
// time of the export as UtcTimeText gives it; an empty one leaves the time's
// line out (for a front-end that adds it when it saves).
std::string DesignContextLines(const DesignSearchResult& result, const std::string& savedAt);

// The same facts as one JSON object (a JSON Lines record), line feed included:
// {"context":{"program":...,"requirement":...,"rank":...,"command":...,"fluids":[{"fluid":...,"sources":[...]}],"saved":...}}
std::string DesignContextJson(const DesignSearchResult& result, const std::string& savedAt);

// The current time in UTC, ISO 8601 to the second: "2027-01-04T07:20:00Z".
std::string UtcTimeText();
