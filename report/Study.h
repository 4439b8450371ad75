// A study: what a user set up, in one file that any front-end opens — the
// inputs' texts, the design search's requirement and field when there is
// one, the fluid files it needs carried by their content (so that it opens
// where the files never were), the program that wrote it and when. JSON,
// format "spraycool-study" version 1; docs/study.schema.json is its JSON
// Schema and docs/studies.md describes it. Read strictly: anything the format
// does not hold, a wrong type or a value the request layer refuses is a
// StudyError naming where (a JSON Pointer, "/design/heat_flux_W_per_cm2"),
// and a study of a newer version is refused as such.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "report/Requests.h"

inline constexpr int StudyFormatVersion = 1;
inline constexpr std::string_view StudyFormatName = "spraycool-study";

// A fluid file the study carries: its file name (for messages) and its text.
struct StudyFluidFile {
  std::string Name;
  std::string Text;
  bool operator==(const StudyFluidFile&) const = default;
};

struct Study {
  std::string Program;  // "spraycool 1.0"
  std::string Saved;    // UTC, ISO 8601
  // The inputs as texts in the front-ends' forms ("30", "200:2000:50",
  // "water"); an input not given keeps its start value (or, for a design
  // search's field, spans the whole field).
  InputTexts Inputs;
  // The Design tab's requirement and field; none when the study holds no
  // design search. Its Space is the field searched.
  std::optional<DesignTexts> Design;
  std::vector<StudyFluidFile> FluidFiles;
};

class StudyError : public std::runtime_error {
 public:
  StudyError(std::string where, const std::string& problem);
  const std::string& Where() const { return where_; }

 private:
  std::string where_;
};

// Reads a study's JSON text. Checks its form only: the texts are checked
// against the known fluids by CheckStudy once its fluid files are loaded.
Study ParseStudy(std::string_view json);

// The study as JSON text, two-space indented, ending in a line feed; Program
// and Saved are the caller's (StudyProgram() and UtcTimeText()).
std::string StudyJson(const Study& study);

// "spraycool 1.0".
std::string StudyProgram();

// Loads the study's fluid files (a refused one: StudyError at
// /fluid_files/N/text with the file's message), then checks every input's
// and the requirement's text through the request layer (StudyError at the
// text's place with the layer's message). Returns the loaded fluids'
// FluidIndex, in the study's order.
std::vector<int32_t> LoadStudyFluids(const Study& study);
void CheckStudy(const Study& study);

// The Design tabs of the window and the page search every diameter,
// pressure drop and distance: a study whose design field names some of them
// opens there without them. The note that says so ("The study's design field
// for diameter_um (300:900:100) is not kept: ..."), or empty when the study
// loses nothing of its field there.
std::string DesignFieldNotKeptText(const Study& study);

// The Design tabs' steps that search a study's design field: each numeric
// list the whole field by a step (the temperatures a span by a step), a list
// not given the field's own step; none where a list is no such run, which
// the tabs cannot hold.
std::optional<DesignTabSteps> DesignTabStepsOf(const DesignTexts& design);
