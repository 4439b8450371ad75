#include "report/ChartFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace ChartFiles;

TEST(ChartFiles, TheNameOfferedIsTheFirstChartsWithTheTypesSuffix) {
  EXPECT_EQ(StartName(Pdf), "Chart1.pdf");
  EXPECT_EQ(StartName(Png), "Chart1.png");
  EXPECT_EQ(StartName(Svg), "Chart1.svg");
  EXPECT_EQ(Png.Filter, "PNG image (*.png)");
}

TEST(ChartFiles, ANameWithoutASuffixTakesTheChosenTypes) {
  const struct {
    const char* name;
    const FileType& chosen;
    const char* saved;
  } cases[] = {{"Boiling", Png, "Boiling.png"},       {"Boiling", Svg, "Boiling.svg"},
               {"Boiling.svg", Png, "Boiling.svg"},   {"Boiling.txt", Png, "Boiling.txt"},
               {"run.2/Boiling", Svg, "run.2/Boiling.svg"}, {"a.b.PNG", Svg, "a.b.PNG"}};
  for (const auto& c : cases) EXPECT_EQ(WithSuffix(c.name, c.chosen), c.saved) << c.name;
}

TEST(ChartFiles, TheSuffixNamesTheTypeInEitherCase) {
  const struct {
    const char* name;
    const char* suffix;  // empty: none of the page's types
  } cases[] = {{"Chart1.png", "png"}, {"Chart1.SVG", "svg"}, {"Chart1.Png", "png"},
               {"Chart1.pdf", ""},    {"Chart1", ""},        {"png", ""}, {"x.png/Chart1", ""}};
  for (const auto& c : cases) {
    const auto type = TypeOf(c.name, PageTypes);
    EXPECT_EQ(type ? std::string(type->Suffix) : std::string(), c.suffix) << c.name;
  }
  EXPECT_EQ(TypeOf("Chart1.pdf", WindowTypes)->Suffix, "pdf");
}

TEST(ChartFiles, AnotherSuffixIsRefusedNamingTheTypes) {
  EXPECT_EQ(WrongSuffixText("/tmp/c.txt", WindowTypes), "A chart is saved as .pdf, .png or .svg, not as \"/tmp/c.txt\"");
  EXPECT_EQ(WrongSuffixText("c.pdf", PageTypes), "A chart is saved as .png or .svg, not as \"c.pdf\"");
}
