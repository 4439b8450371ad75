/*
 * Turns a study into JSON text and back, checks the texts in it, and works out how much of its
 * design part the Design tab can show. ParseStudy checks structure only and copies the input texts
 * unparsed; CheckStudy later runs them through the request parsers, and LoadStudyFluids adds the
 * fluid files the study carries. These three report a refusal as a StudyError whose place is a
 * path from the JSON root, such as "/fluid_files/0/text". The two Design tab functions instead
 * answer with an empty optional or a sentence for the user.
 */
#include "report/Study.h"

#include "report/DesignTabTexts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/FluidFile.h"
#include "data/KnownFluids.h"
#include "report/ProgramVersion.h"

namespace {

using nlohmann::json;

// Reading, writing and the check for unknown members all loop over this list, for "inputs" and for
// the design's "field" alike, so an input added here is accepted and saved in both.
constexpr RequestInput SpaceInputs[] = {RequestInput::Fluid, RequestInput::Temperature, RequestInput::Diameter,
                                        RequestInput::PressureDrop, RequestInput::Distance};

// The request keyword doubles as the JSON member name, so changing a keyword changes the study
// format as well as the paths in error texts.
std::string Key(RequestInput input) { return std::string(RequestInputKeyword(input)); }

[[noreturn]] void Fail(const std::string& where, const std::string& problem) { throw StudyError(where, problem); }

// The members of an object, each of those allowed; `required` must be there.
void CheckMembers(const json& object, const std::string& where, const std::vector<std::string>& allowed,
                  const std::vector<std::string>& required = {}) {
  // The root is passed with an empty `where`, so its members come out as "/name" and not "//name";
  // only the root itself needs the "/" put in.
  if (!object.is_object()) Fail(where.empty() ? "/" : where, "must be a JSON object");
  for (const auto& [name, value] : object.items()) {
    // An unknown member is refused, not skipped, so a misspelt optional name cannot silently drop
    // its value.
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      std::string list;
      for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
      Fail(where + "/" + name, "is not part of a study here; this object holds " + list);
    }
  }
  // Runs after the test for unknown names, so a misspelt required member is reported under the
  // name that was written, not as missing.
  for (const std::string& name : required)
    if (!object.contains(name)) Fail(where + "/" + name, "is missing");
}

std::string TextAt(const json& object, const std::string& name, const std::string& where) {
  // at() throws a json exception, not a StudyError, when the member is absent, so callers first
  // require the member or test for it.
  const json& value = object.at(name);
  if (!value.is_string()) Fail(where + "/" + name, "must be a text (a JSON string)");
  return value.get<std::string>();
}

std::optional<std::string> OptionalText(const json& object, const std::string& name, const std::string& where) {
  // Only an absent member counts as not given: null is refused as not a text, and "" is kept as a
  // given, empty text.
  if (!object.contains(name)) return std::nullopt;
  return TextAt(object, name, where);
}

InputTexts InputsAt(const json& object, const std::string& where) {
  std::vector<std::string> keys;
  for (const RequestInput input : SpaceInputs) keys.push_back(Key(input));
  // No member is required here, so an empty object is accepted and leaves every text unset.
  CheckMembers(object, where, keys);
  InputTexts texts;
  for (const RequestInput input : SpaceInputs) texts.Of(input) = OptionalText(object, Key(input), where);
  return texts;
}

json InputsJson(const InputTexts& texts) {
  json out = json::object();
  for (const RequestInput input : SpaceInputs)
    if (texts.Of(input)) out[Key(input)] = *texts.Of(input);
  return out;
}

}  // namespace

// The base class is initialised before where_, so the message is built from `where` before it is
// moved from.
StudyError::StudyError(std::string where, const std::string& problem)
    : std::runtime_error(where + ": " + problem), where_(std::move(where)) {}

std::string StudyProgram() { return "spraycool " + std::string(ProgramVersion); }

Study ParseStudy(std::string_view text) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    std::string what = error.what();
    const size_t at = what.find("parse error");
    Fail("/", "is not JSON: " + (at == std::string::npos ? what : what.substr(at)));
  }
  if (!root.is_object()) Fail("/", "must be a JSON object, a study");
  // contains() comes first because root is not const: operator[] on an absent name would insert it
  // as null.
  if (!root.contains("format") || root["format"] != StudyFormatName)
    Fail("/format", "must be \"" + std::string(StudyFormatName) + "\": this is not a study");
  // The JSON number itself must be an integer: 1.0 parses as a floating-point value and is
  // refused, as are "1" and 0.
  if (!root.contains("version") || !root["version"].is_number_integer() || root["version"].get<long long>() < 1)
    Fail("/version", "must be a whole number, the study format's version (1)");
  if (const long long version = root["version"].get<long long>(); version > StudyFormatVersion)
    Fail("/version", "the study is of format version " + std::to_string(version) +
                         ", written by a newer program; this one (" + StudyProgram() + ") reads version " +
                         std::to_string(StudyFormatVersion));
  // Members are checked only after the version, so a study of a newer format is reported as such
  // and not by the first member this program does not know.
  CheckMembers(root, "", {"format", "version", "program", "saved", "inputs", "design", "fluid_files"},
               {"format", "version", "inputs"});
  Study study;
  if (root.contains("program")) study.Program = TextAt(root, "program", "");
  if (root.contains("saved")) study.Saved = TextAt(root, "saved", "");
  study.Inputs = InputsAt(root["inputs"], "/inputs");
  if (root.contains("design")) {
    const json& d = root["design"];
    const std::string where = "/design";
    // The heat flux is the one member a design cannot do without; the rest keep the DesignTexts
    // defaults when absent.
    CheckMembers(d, where,
                 {Key(RequestInput::HeatFlux), Key(RequestInput::MaxSuperheat), Key(RequestInput::MaxWallTemperature),
                  Key(RequestInput::SafetyFactor), Key(RequestInput::RankBy), Key(RequestInput::Top), "pareto_only",
                  "field"},
                 {Key(RequestInput::HeatFlux)});
    DesignTexts texts;
    texts.HeatFlux = TextAt(d, Key(RequestInput::HeatFlux), where);
    texts.MaxSuperheat = OptionalText(d, Key(RequestInput::MaxSuperheat), where);
    texts.MaxWallTemperature = OptionalText(d, Key(RequestInput::MaxWallTemperature), where);
    texts.SafetyFactor = OptionalText(d, Key(RequestInput::SafetyFactor), where);
    texts.RankBy = OptionalText(d, Key(RequestInput::RankBy), where);
    texts.Top = OptionalText(d, Key(RequestInput::Top), where);
    // `d` is const, and operator[] on a const object requires the name to exist, so the contains()
    // test must stay in front.
    if (d.contains("pareto_only")) {
      if (!d["pareto_only"].is_boolean()) Fail(where + "/pareto_only", "must be true or false");
      texts.ParetoOnly = d["pareto_only"].get<bool>();
    }
    if (d.contains("field")) texts.Space = InputsAt(d["field"], where + "/field");
    study.Design = texts;
  }
  if (root.contains("fluid_files")) {
    const json& files = root["fluid_files"];
    if (!files.is_array()) Fail("/fluid_files", "must be a list (a JSON array) of fluid files");
    for (size_t i = 0; i < files.size(); ++i) {
      // Counts from 0, as LoadStudyFluids does, so both name the same file by the same path.
      const std::string where = "/fluid_files/" + std::to_string(i);
      CheckMembers(files[i], where, {"name", "text"}, {"name", "text"});
      study.FluidFiles.push_back({TextAt(files[i], "name", where), TextAt(files[i], "text", where)});
    }
  }
  return study;
}

// The json type keeps an object's members sorted by name, so the order of the assignments here
// does not show in the text. dump() throws a json exception when a string is not valid UTF-8.
std::string StudyJson(const Study& study) {
  json root = json::object();
  root["format"] = StudyFormatName;
  root["version"] = StudyFormatVersion;
  // Taken from the study as it stands; StudyProgram() is not filled in here, so a study that is
  // read and written again keeps its earlier text unless the caller replaces it.
  root["program"] = study.Program;
  root["saved"] = study.Saved;
  root["inputs"] = InputsJson(study.Inputs);
  if (study.Design) {
    const DesignTexts& d = *study.Design;
    json design = json::object();
    design[Key(RequestInput::HeatFlux)] = d.HeatFlux;
    // Pointers to the optionals, so the loop can skip the unset ones: an unset text is left out,
    // since ParseStudy would refuse a null.
    const std::pair<RequestInput, const std::optional<std::string>*> optional[] = {
        {RequestInput::MaxSuperheat, &d.MaxSuperheat}, {RequestInput::MaxWallTemperature, &d.MaxWallTemperature},
        {RequestInput::SafetyFactor, &d.SafetyFactor}, {RequestInput::RankBy, &d.RankBy},
        {RequestInput::Top, &d.Top}};
    for (const auto& [input, text] : optional)
      if (*text) design[Key(input)] = **text;
    design["pareto_only"] = d.ParetoOnly;
    design["field"] = InputsJson(d.Space);
    root["design"] = design;
  }
  // Starts as an array so that a study without fluid files writes [], which ParseStudy accepts; a
  // default json would write null.
  json files = json::array();
  for (const StudyFluidFile& file : study.FluidFiles) files.push_back({{"name", file.Name}, {"text", file.Text}});
  root["fluid_files"] = files;
  return root.dump(2) + "\n";
}

// Returns the fluid indices in the order of the study's files. The first refused file ends the
// loop, after those before it have been added.
std::vector<int32_t> LoadStudyFluids(const Study& study) {
  std::vector<int32_t> loaded;
  for (size_t i = 0; i < study.FluidFiles.size(); ++i) {
    try {
      loaded.push_back(AddFluidText(study.FluidFiles[i].Text, study.FluidFiles[i].Name).FluidIndex);
    } catch (const FluidFileError& error) {
      Fail("/fluid_files/" + std::to_string(i) + "/text", error.what());
    }
  }
  return loaded;
}

// Calls the parsers only for their refusals and discards the values. The inputs go first, so when
// both parts are at fault the error names the inputs.
void CheckStudy(const Study& study) {
  // The place of a refused text: the input the layer names, in the object it
  // lies in; the object itself where the refusal is of several inputs.
  const auto placeOf = [](const std::string& object, const RequestError& error) {
    const std::optional<RequestInput> input = error.Input();
    // This and the next test rely on the order of RequestInput: inputs up to Distance lie in the
    // design's "field", later ones up to Top in the design itself. A refused distance gives
    // "/inputs/" or "/design/field/" plus its key, a refused heat flux "/design/" plus its key.
    if (!input || *input > RequestInput::Top) return object;
    if (object == "/design" && *input <= RequestInput::Distance) return object + "/field/" + Key(*input);
    return object + "/" + Key(*input);
  };
  const auto message = [](const RequestError& error) {
    return error.Message([](RequestInput input) { return Key(input); });
  };
  try {
    ParseInputTexts(study.Inputs);
  } catch (const RequestError& error) {
    Fail(placeOf("/inputs", error), message(error));
  }
  if (!study.Design) return;
  try {
    ParseDesignRequest(*study.Design);
  } catch (const RequestError& error) {
    Fail(placeOf("/design", error), message(error));
  }
}

// Guesses each step from the first two values of a list, builds the tab's search space from those
// steps and accepts them only if the space gives the same lists. The values 100, 200, 400 suggest
// a step of 100; the comparison then decides whether that step reproduces all three. The fluid
// text is not looked at.
std::optional<DesignTabSteps> DesignTabStepsOf(const DesignTexts& design) {
  DesignTabSteps steps;
  const auto values = [](RequestInput input, const std::string& text) {
    std::vector<int32_t> out;
    for (const int32_t v : ParseInputValues(input, text)) out.push_back(v);
    return out;
  };
  const auto axis = [](const SweepAxis& a) { return std::vector<int32_t>(a.begin(), a.end()); };
  try {
    const std::pair<RequestInput, double DesignTabSteps::*> numeric[] = {
        {RequestInput::Diameter, &DesignTabSteps::Diameter},
        {RequestInput::PressureDrop, &DesignTabSteps::PressureDrop},
        {RequestInput::Distance, &DesignTabSteps::Distance}};
    std::vector<int32_t> temperatures;
    if (design.Space.Temperature) temperatures = values(RequestInput::Temperature, *design.Space.Temperature);
    for (const auto& [input, member] : numeric) {
      const std::optional<std::string>& text = design.Space.Of(input);
      // An input that is not given keeps its default step and is not compared later.
      if (!text) continue;
      const std::vector<int32_t> given = values(input, *text);
      // A single value shows no step, so the field does not fit.
      if (given.size() < 2) return std::nullopt;
      steps.*member = given[1] - given[0];
    }
    // Unlike the other inputs, a single temperature is not refused here: the step keeps its
    // default and the comparison at the end decides.
    if (temperatures.size() > 1) steps.Temperature = temperatures[1] - temperatures[0];
    const int lowest = temperatures.empty() ? LowestTableTemperature : temperatures.front();
    const int highest = temperatures.empty() ? HighestTableTemperature : temperatures.back();
    const SweepInputs space = DesignTabSpace({}, lowest, highest, steps);
    for (const auto& [input, member] : numeric)
      if (const std::optional<std::string>& text = design.Space.Of(input); text) {
        // Finds the SweepInputs member that holds this input's axis; each input listed in
        // `numeric` must have an entry in NumericRequestInputs for n to point at.
        const NumericRequestInput* n = nullptr;
        for (const NumericRequestInput& each : NumericRequestInputs)
          if (each.Input == input) n = &each;
        if (values(input, *text) != axis(space.*n->Values)) return std::nullopt;
      }
    if (!temperatures.empty() && temperatures != axis(space.Temperatures)) return std::nullopt;
  } catch (const std::exception&) {
    // A text the parser refuses counts as not fitting, so callers get no exception for it.
    return std::nullopt;
  }
  return steps;
}

// Returns up to three sentences, on the field, the temperatures and the ranking; the text is empty
// when there is nothing to report.
std::string DesignFieldNotKeptText(const Study& study) {
  if (!study.Design) return {};
  // A field the tabs' steps can search is kept; only its ranking may be lost.
  const bool fits = DesignTabStepsOf(*study.Design).has_value();
  const InputTexts& field = study.Design->Space;
  const std::pair<const char*, const std::optional<std::string>*> members[] = {
      {"diameter_um", &field.Diameter}, {"pressure_drop_bar", &field.PressureDrop}, {"distance_mm", &field.Distance}};
  std::string named;
  for (const auto& [name, text] : members)
    if (*text && !fits) named += (named.empty() ? "" : ", ") + std::string(name) + " (" + **text + ")";
  std::string note;
  if (!named.empty())
    note = "The study's design field for " + named +
           " is not kept: the Design tab here searches every diameter, pressure drop and distance.";
  // Temperatures that are no span by a step open as the span they cover.
  if (field.Temperature) {
    // The temperatures are tried alone in a fresh DesignTexts, so a diameter or distance that does
    // not fit is not blamed on them.
    DesignTexts temperatures;
    temperatures.Space.Temperature = field.Temperature;
    if (!DesignTabStepsOf(temperatures))
      note += std::string(note.empty() ? "" : " ") + "The study's temperatures (" + *field.Temperature +
              ") are not kept: the Design tab here searches a span of temperatures by a step.";
  }
  // The tab ranks its best rows by pump power, Pareto front or not.
  const DesignTexts& d = *study.Design;
  std::string ranking;
  const auto add = [&ranking](const std::string& part) { ranking += (ranking.empty() ? "" : ", ") + part; };
  // A word or number the core refuses is not the tab's either.
  const auto differs = [](const auto& parse, const std::string& text, auto tabs) {
    try {
      return parse(text) != tabs;
    } catch (const RequestError&) {
      return true;
    }
  };
  // Only a given text can differ, and it is compared by its parsed value, so a "top" equal to
  // DesignTabTableRows is not reported.
  if (d.RankBy && differs(ParseRank, *d.RankBy, DesignSearchOptions{}.RankBy)) add("rank_by " + *d.RankBy);
  if (d.Top && differs(ParseTop, *d.Top, DesignTabTableRows)) add("top " + *d.Top);
  if (d.ParetoOnly) add("pareto_only");
  if (!ranking.empty())
    note += std::string(note.empty() ? "" : " ") + "The study's ranking (" + ranking +
            ") is not kept: the Design tab here shows the best " + std::to_string(DesignTabTableRows) +
            " by pump power.";
  return note;
}
