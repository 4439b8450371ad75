// The known fluids: the nine built-in ones first and unchanged, the shipped
// files after them, files added by the user after those, each under a number
// that stays; the user's folder found and read by the XDG rules.
#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The built-in Water table as a fluid file (the test fixture), under another
// short name and display name.
std::string WaterFileNamed(const std::string& shortName) {
  std::string text = ReadText(fs::path(SPRAY_TEST_FIXTURES) / "H2O.csv");
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("fixture changed: no " + from);
    text.replace(at, from.size(), to);
  };
  replace("short name,H2O\n", "short name," + shortName + "\n");
  replace("name,Water file (MW=18)\n", "name," + shortName + " water (MW=18)\n");
  return text;
}

// A fresh folder, removed with the test.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "known-fluids-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

// Sets an environment variable for the scope, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(KnownFluids, BuiltInFluidsComeFirstWithTheirNamesAndData) {
  ASSERT_GE(KnownFluidCount(), BuiltInFluidCount);
  for (int32_t f = 1; f <= BuiltInFluidCount; ++f) {
    EXPECT_EQ(FluidOriginOf(f), FluidOrigin::BuiltIn) << f;
    EXPECT_EQ(FluidPath(f), "") << f;
    for (int32_t row = 1; row <= TempRowCount; ++row) EXPECT_EQ(KnownProperties(f, row), AllPropertiesKnown);
  }
  EXPECT_EQ(FluidShortName(8), "R113 ");
  EXPECT_EQ(TrimmedFluidShortName(8), "R113");
  EXPECT_EQ(FluidShortName(9), "NH3  ");
  EXPECT_EQ(FluidDisplayName(2), "FC-72 (MW-338)");
  EXPECT_EQ(FluidDisplayName(9), "NH3  (MW=17)");
  // The published Water table and the stored statuses.
  EXPECT_EQ(LookupStatus(7, 5), StatusFreeze);
  EXPECT_EQ(LookupStatus(7, 6), StatusOkay);
  EXPECT_EQ(LookupStatus(9, 10), StatusOkay);
  EXPECT_EQ(LookupStatus(1, 17), StatusPressureLimit);
  EXPECT_EQ(SelectProperties(7, 8).LiquidDensity, 995.72L);
  EXPECT_EQ(SelectProperties(7, 8).LatentHeat, 2430.24L);
  EXPECT_EQ(SelectProperties(9, 10).SaturationPressure, 20.2247L);
}

TEST(KnownFluids, LookupsRefuseANumberOfNoFluidAndARowOutsideTheTables) {
  const int32_t count = KnownFluidCount();
  for (const int32_t fluid : {0, -1, count + 1}) {
    EXPECT_FALSE(IsKnownFluid(fluid)) << fluid;
    EXPECT_FALSE(IsTableCell(fluid, 8)) << fluid;
    EXPECT_THROW(LookupStatus(fluid, 8), std::out_of_range) << fluid;
    EXPECT_THROW(SelectProperties(fluid, 8), std::out_of_range) << fluid;
    EXPECT_THROW(FluidShortName(fluid), std::out_of_range) << fluid;
    EXPECT_THROW(FluidDisplayName(fluid), std::out_of_range) << fluid;
    try {
      CheckKnownFluid(fluid);
      ADD_FAILURE() << fluid << " passed the check";
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()),
                "fluid index " + std::to_string(fluid) + " outside 1.." + std::to_string(count));
    }
  }
  for (const int32_t fluid : {1, count}) EXPECT_NO_THROW(CheckKnownFluid(fluid)) << fluid;
  for (const int32_t row : {0, 19}) {
    EXPECT_FALSE(IsTableCell(7, row)) << row;
    EXPECT_THROW(LookupStatus(7, row), std::out_of_range) << row;
    EXPECT_THROW(KnownProperties(7, row), std::out_of_range) << row;
  }
}

TEST(KnownFluids, ShortNamesChooseInAnyCaseWithoutTheirPadding) {
  const struct {
    const char* text;
    std::optional<int32_t> fluid;
  } cases[] = {{"Water", 7}, {"WATER", 7}, {"r113", 8}, {"nh3", 9}, {"FC-72", 2},
               {"NH3  ", std::nullopt},  // the padded name as stored is no choice
               {" water", std::nullopt},  {"Wat", std::nullopt}, {"", std::nullopt}, {"7", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(FindFluidByShortName(c.text), c.fluid) << "'" << c.text << "'";
}

TEST(KnownFluids, ShippedFluidsFollowTheBuiltInOnesInTheirOrderOnce) {
  LoadShippedFluids();
  const int32_t count = KnownFluidCount();
  LoadShippedFluids();
  EXPECT_EQ(KnownFluidCount(), count) << "a second call loads nothing";
  const std::optional<int32_t> first = FindFluidByShortName("R1234yf");
  ASSERT_TRUE(first.has_value());
  const struct {
    const char *shortName, *displayName, *file;
  } shipped[] = {{"R1234yf", "R1234yf (MW=114)", "R1234yf.csv"},
                 {"R1234ze", "R1234ze(E) (MW=114)", "R1234ze.csv"},
                 {"R245fa", "R245fa (MW=134)", "R245fa.csv"},
                 {"R1233zd", "R1233zd(E) (MW=130)", "R1233zd.csv"},
                 {"Methanol", "Methanol (MW=32)", "Methanol.csv"}};
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t f = *first + k;
    EXPECT_EQ(FluidShortName(f), shipped[k].shortName);
    EXPECT_EQ(FluidDisplayName(f), shipped[k].displayName);
    EXPECT_EQ(FluidPath(f), shipped[k].file);
    EXPECT_EQ(FluidOriginOf(f), FluidOrigin::Shipped);
    EXPECT_FALSE(FluidSources(f).empty());
  }
  // R1233zd(E) has no conductivity model in the reference: unknown, the
  // rest of its 30 C row known.
  const int32_t r1233zd = *first + 3;
  const uint16_t known = KnownProperties(r1233zd, 8);
  EXPECT_EQ(known, AllPropertiesKnown & ~(1u << static_cast<int>(FluidProperty::LiquidConductivity)) &
                       ~(1u << static_cast<int>(FluidProperty::VaporConductivity)));
  EXPECT_TRUE(std::isnan(SelectProperties(r1233zd, 8).LiquidConductivity));
  EXPECT_EQ(SelectProperties(r1233zd, 8).LatentHeat, 188.518L);
  // R1234yf passes 20 bar between 60 and 70 C.
  EXPECT_EQ(LookupStatus(*first, 11), StatusOkay);
  EXPECT_EQ(LookupStatus(*first, 12), StatusPressureLimit);
}

TEST(KnownFluids, TheSameFileAgainIsTheSameFluidOtherDataUnderItsNameIsRefused) {
  const std::string text = WaterFileNamed("Again");
  const FluidAdded added = AddFluidText(text, "again.csv");
  EXPECT_TRUE(added.New);
  EXPECT_EQ(added.FluidIndex, KnownFluidCount());
  EXPECT_EQ(FluidOriginOf(added.FluidIndex), FluidOrigin::File);
  EXPECT_EQ(FluidPath(added.FluidIndex), "again.csv");
  EXPECT_EQ(FluidShortName(added.FluidIndex), "Again");
  EXPECT_EQ(FindFluidByShortName("again"), added.FluidIndex);
  // Water's own cells, bit for bit.
  for (int32_t row = 6; row <= TempRowCount; ++row)
    EXPECT_EQ(SelectProperties(added.FluidIndex, row).SurfaceTension, SelectProperties(7, row).SurfaceTension);
  EXPECT_EQ(LookupStatus(added.FluidIndex, 5), StatusFreeze);

  // A notebook cell run again, or a second --fluid-file of the same file.
  const FluidAdded again = AddFluidText(text, "copy/of/again.csv");
  EXPECT_FALSE(again.New);
  EXPECT_EQ(again.FluidIndex, added.FluidIndex);
  EXPECT_EQ(FluidPath(again.FluidIndex), "again.csv");

  // Other data under the same name: refused at the short name, nothing added.
  std::string changed = text;
  changed.replace(changed.find("995.72"), 6, "995.73");
  const int32_t count = KnownFluidCount();
  try {
    AddFluidText(changed, "changed.csv");
    ADD_FAILURE() << "a taken short name was accepted";
  } catch (const FluidFileError& e) {
    EXPECT_EQ(e.Line(), 4);
    EXPECT_EQ(e.Column(), 12);
    EXPECT_NE(e.Problem().find("taken by the loaded fluid 'Again'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(KnownFluidCount(), count);

  // A built-in fluid's name is refused, in any case.
  EXPECT_THROW(AddFluidText(WaterFileNamed("WATER"), "water.csv"), FluidFileError);
  EXPECT_EQ(KnownFluidCount(), count);
}

TEST(KnownFluids, WarningsComeWithTheFirstLoadOnly) {
  std::string text = WaterFileNamed("Warned");
  // 40 C denser than 30 C: against physics, loaded with a warning.
  text.replace(text.find("992.26"), 6, "996.00");
  const FluidAdded first = AddFluidText(text, "warned.csv");
  ASSERT_EQ(first.Warnings.size(), 1u);
  EXPECT_EQ(first.Warnings[0].Property, FluidProperty::LiquidDensity);
  EXPECT_EQ(first.Warnings[0].Message.rfind("warned.csv:", 0), 0u) << first.Warnings[0].Message;
  const FluidAdded second = AddFluidText(text, "warned.csv");
  EXPECT_FALSE(second.New);
  EXPECT_TRUE(second.Warnings.empty());
}

TEST(KnownFluids, TheUsersFolderFollowsTheXdgRules) {
  {
    const ScopedEnv data("XDG_DATA_HOME", "/data/home");
    const ScopedEnv home("HOME", "/home/user");
    EXPECT_EQ(UserFluidFolder(), fs::path("/data/home/spraycool/fluids"));
  }
  {
    // A relative XDG_DATA_HOME is to be ignored, as is an empty one.
    for (const char* ignored : {"relative/data", ""}) {
      const ScopedEnv data("XDG_DATA_HOME", ignored);
      const ScopedEnv home("HOME", "/home/user");
      EXPECT_EQ(UserFluidFolder(), fs::path("/home/user/.local/share/spraycool/fluids")) << ignored;
    }
  }
  {
    const ScopedEnv data("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(UserFluidFolder(), fs::path());
    EXPECT_TRUE(LoadFluidFolder(UserFluidFolder()).empty());
  }
}

TEST(KnownFluids, AFolderLoadsItsCsvFilesInNameOrderAndLeavesOutTheRefusedOnes) {
  const TempFolder folder;
  folder.Write("b.csv", WaterFileNamed("FolderB"));
  folder.Write("a.csv", WaterFileNamed("FolderA"));
  std::string broken = WaterFileNamed("FolderC");
  broken.replace(broken.find("995.72"), 6, "995,72");
  folder.Write("c.CSV", broken);
  folder.Write("notes.txt", "not a fluid file");
  const int32_t count = KnownFluidCount();

  const std::vector<FluidLoadMessage> messages = LoadFluidFolder(folder.Path());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].Refused);
  const std::string where = (folder.Path() / "c.CSV").string() + ":15:";
  EXPECT_EQ(messages[0].Text.rfind(where, 0), 0u) << messages[0].Text;

  EXPECT_EQ(KnownFluidCount(), count + 2);
  EXPECT_EQ(FindFluidByShortName("FolderA"), count + 1);
  EXPECT_EQ(FindFluidByShortName("FolderB"), count + 2);
  EXPECT_EQ(FluidOriginOf(count + 1), FluidOrigin::UserFolder);
  EXPECT_EQ(FluidPath(count + 1), (folder.Path() / "a.csv").string());
  EXPECT_FALSE(FindFluidByShortName("FolderC").has_value());

  // Nothing there, nothing said.
  EXPECT_TRUE(LoadFluidFolder(folder.Path() / "none").empty());
}

TEST(KnownFluids, ReadersOnOtherThreadsSeeWholeFluidsWhileOthersLoad) {
  std::atomic<bool> done{false};
  std::atomic<long> reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      // At least one pass each, however late a reader is scheduled.
      do {
        const int32_t count = KnownFluidCount();
        for (int32_t f = 1; f <= count; ++f) {
          // Every fluid known has its name and its rows, Water's data here.
          if (FluidShortName(f).empty() || SelectProperties(f, 8).LiquidDensity <= 0) std::abort();
          reads.fetch_add(1);
        }
      } while (!done.load());
    });
  for (int k = 0; k < 20; ++k) AddFluidText(WaterFileNamed("Thread" + std::to_string(k)), "thread.csv");
  done = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_GT(reads.load(), 0);
}

// Last in this file: it fills the list.
TEST(KnownFluids, NoMoreThanMaxKnownFluidsAreKnown) {
  int k = 0;
  while (KnownFluidCount() < MaxKnownFluids) AddFluidText(WaterFileNamed("Fill" + std::to_string(k++)), "fill.csv");
  try {
    AddFluidText(WaterFileNamed("OneMore"), "one-more.csv");
    ADD_FAILURE() << "a fluid past the most was accepted";
  } catch (const FluidFileError& e) {
    EXPECT_EQ(e.Line(), 0);
    EXPECT_NE(e.Problem().find("255 fluids are known"), std::string::npos) << e.what();
  }
  EXPECT_EQ(KnownFluidCount(), MaxKnownFluids);
  // The same data as a known fluid is still that fluid.
  EXPECT_EQ(AddFluidText(WaterFileNamed("Fill0"), "fill.csv").FluidIndex, FindFluidByShortName("Fill0"));
}

}  // namespace
