// The pages' "Use it in ..." sections show the examples' own code: every block under a "### `examples/...`"
// heading is a verbatim part of that file, and each section shows code of every example it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/docs/code_blocks.h"

namespace {

using korvel::docs::ReadFile;

// (file, block) for each fenced code block of the section, the file named in the heading above it ("" when
// none); shell blocks are commands to type, not code from a file, and are left out.
std::vector<std::pair<std::string, std::string>> ShownCode(const std::string& page, const std::string& title) {
  std::vector<std::pair<std::string, std::string>> shown;
  for (const korvel::docs::CodeBlock& block : korvel::docs::SectionCodeBlocks(page, title))
    if (block.Language != "sh") shown.emplace_back(block.Heading, block.Text);
  return shown;
}

struct Section {
  const char* Page;
  const char* Title;
  std::vector<std::string> Examples;  // folders of examples/ the section must show code of
  friend void PrintTo(const Section& section, std::ostream* out) { *out << section.Page << ": " << section.Title; }
};

class ShownCodeTest : public testing::TestWithParam<Section> {};

TEST_P(ShownCodeTest, ShowsTheExamplesCodeVerbatim) {
  const Section& section = GetParam();
  const auto shown = ShownCode(ReadFile(std::filesystem::path(KORVEL_SOURCE_DIR) / section.Page), section.Title);
  std::vector<std::string> shownExamples;
  for (const auto& [file, block] : shown) {
    if (!file.starts_with("examples/")) continue;  // commands and other text
    SCOPED_TRACE(file);
    EXPECT_NE(ReadFile(std::filesystem::path(KORVEL_SOURCE_DIR) / file).find(block), std::string::npos)
        << "the block under " << file << " is not part of that file:\n" << block;
    shownExamples.push_back(file.substr(0, file.find('/', 9) + 1));
  }
  for (const std::string& example : section.Examples)
    EXPECT_NE(std::find(shownExamples.begin(), shownExamples.end(), example), shownExamples.end())
        << "the section shows no code of " << example;
}

INSTANTIATE_TEST_SUITE_P(Pages, ShownCodeTest,
                         testing::Values(Section{"docs/position-map.md", "Use it in a browser", {"examples/web/", "examples/three/"}},
                                         Section{"docs/godot.md", "Use it in Godot", {"examples/godot/"}}),
                         [](const testing::TestParamInfo<Section>& section) {
                           return std::string(section.param.Title) == "Use it in Godot" ? "Godot" : "Browser";
                         });

TEST(ShownCodeTest, ReadsBlocksUnderTheirFileHeadings) {
  const std::string page =
      "## Shaders\n### `examples/x`\n```glsl\nelsewhere\n```\n"
      "## Use it in a browser\n```glsl\nloose\n```\n### `examples/web/a.js`\nText.\n```js\nline 1\n\nline 3\n```\n"
      "```sh\nkorvel web\n```\n## Next\n```js\nlater\n```\n";
  const std::vector<std::pair<std::string, std::string>> expected{{"", "loose\n"},
                                                                  {"examples/web/a.js", "line 1\n\nline 3\n"}};
  EXPECT_EQ(ShownCode(page, "Use it in a browser"), expected);
}

}  // namespace
