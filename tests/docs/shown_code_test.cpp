// The pages' "Use it ..." sections show the shipped code: every block under a "### `FILE`" heading is a
// verbatim part of that file, and each section shows code of every file or example it is about.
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
  const char* Name;
  const char* Page;
  const char* Title;
  std::vector<std::string> Shows;  // files, or folders ending in '/', the section must show code of
  bool EveryBlockUnderAFile;       // no block may stand under no file heading
  friend void PrintTo(const Section& section, std::ostream* out) { *out << section.Page << ": " << section.Title; }
};

class ShownCodeTest : public testing::TestWithParam<Section> {};

TEST_P(ShownCodeTest, ShowsTheShippedCodeVerbatim) {
  const Section& section = GetParam();
  const std::filesystem::path source(KORVEL_SOURCE_DIR);
  const auto shown = ShownCode(ReadFile(source / section.Page), section.Title);
  std::vector<std::string> files;
  for (const auto& [file, block] : shown) {
    if (file.empty()) {
      EXPECT_FALSE(section.EveryBlockUnderAFile) << "a block under no file heading:\n" << block;
      continue;
    }
    SCOPED_TRACE(file);
    EXPECT_NE(ReadFile(source / file).find(block), std::string::npos)
        << "the block under " << file << " is not part of that file:\n" << block;
    files.push_back(file);
  }
  for (const std::string& wanted : section.Shows)
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& file) { return file.starts_with(wanted); }))
        << "the section shows no code of " << wanted;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ShownCodeTest,
    testing::Values(Section{"Browser", "docs/position-map.md", "Use it in a browser", {"examples/web/", "examples/three/"}, false},
                    Section{"Godot", "docs/godot.md", "Use it in Godot", {"examples/godot/"}, false},
                    Section{"Python", "docs/python.md", "Use it from Python", {"python/korvel.pyi", "examples/python/batch_maps.py"}, true},
                    Section{"Blender", "docs/blender.md", "Use it in Blender", {"examples/blender/korvel_blender.py"}, true},
                    Section{"Animation", "docs/animation.md", "Play it in a browser",
                            {"examples/web/animation.js", "examples/three/animation.js"}, true}),
    [](const testing::TestParamInfo<Section>& section) { return std::string(section.param.Name); });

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
