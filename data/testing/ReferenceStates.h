// The project's copies of the reference saturated states (data/reference/),
// read by the tests with a reader of their own, not the table generator's:
// one line a cell, tab-separated, '#' lines the header naming the source.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/FluidFile.h"

namespace reference_states {

// The files' names and units for the eleven properties, in declared order;
// their units are the tables' own (Pa s is kg/(m s)).
inline const char* const Names[FluidPropertyCount] = {"rho_l", "rho_v", "cp_l",  "cp_v", "mu_l", "mu_v",
                                                      "k_l",   "k_v",   "sigma", "p",    "h_fg"};
inline const char* const Units[FluidPropertyCount] = {"kg/m3", "kg/m3", "kJ/kg/K", "kJ/kg/K", "Pa s", "Pa s",
                                                      "W/m/K", "W/m/K", "N/m",     "bar",     "kJ/kg"};

struct ShippedFluid {
  const char* file;
  const char* shortName;
  const char* displayName;
  const char* reference;        // the fluid's name in the reference file
  double triple, critical;      // C, as the reference file's header gives them
  double normalBoilingPoint;    // C, published: where the pressure passes 1.01325 bar
  const char* equationOfState;  // an author of the equation of state the sources must name
};

// Normal boiling points to 0.1 K as the equation-of-state papers give them
// (Richter et al. 2011, Thol & Lemmon 2016, Akasaka et al. 2015, Mondejar
// et al. 2015) and, for methanol, the CRC Handbook.
inline const ShippedFluid Shipped[] = {
    {"R1234yf.csv", "R1234yf", "R1234yf (MW=114)", "R1234yf", -53.15, 94.70, -29.5, "Richter"},
    {"R1234ze.csv", "R1234ze", "R1234ze(E) (MW=114)", "R1234ze(E)", -104.53, 109.37, -19.0, "Thol"},
    {"R245fa.csv", "R245fa", "R245fa (MW=134)", "R245fa", -102.10, 153.86, 15.1, "Akasaka"},
    {"R1233zd.csv", "R1233zd", "R1233zd(E) (MW=130)", "R1233zd(E)", -78.00, 166.45, 18.3, "Mondejar"},
    {"Methanol.csv", "Methanol", "Methanol (MW=32)", "Methanol", -97.54, 239.35, 64.7, "Piazza"},
};

struct Cell {
  std::string status;  // ok, above_critical, unavailable, ...
  double value = 0;    // where status is ok
};

// {(fluid, T in C, property index): cell}.
using Cells = std::map<std::tuple<std::string, int, int>, Cell>;

// Hands each line of a file after its header to `visit`, its fields named
// by the header's columns (fluid, T_C, property, unit, value, status, ...).
template <typename Visit>
void ForEachLine(const char* path, Visit visit) {
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << path;
  std::vector<std::string> header;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    if (header.empty()) {
      header = fields;
      continue;
    }
    std::map<std::string, std::string> named;
    for (size_t k = 0; k < header.size() && k < fields.size(); ++k) named[header[k]] = fields[k];
    visit(named, line);
  }
}

inline Cells Read(const char* path) {
  Cells cells;
  ForEachLine(path, [&cells](std::map<std::string, std::string>& named, const std::string& line) {
    int property = -1;
    for (int k = 0; k < FluidPropertyCount; ++k)
      if (named["property"] == Names[k]) property = k;
    EXPECT_GE(property, 0) << line;
    if (property < 0) return;
    EXPECT_EQ(named["unit"], Units[property]) << line;
    Cell cell{named["status"], 0};
    if (cell.status == "ok") cell.value = std::stod(named["value"]);
    cells[{named["fluid"], std::stoi(named["T_C"]), property}] = cell;
  });
  return cells;
}

}  // namespace reference_states
