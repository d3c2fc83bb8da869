// The position-map page's "Use it in a browser" section shows the examples' own code: every block under
// a "### `examples/...`" heading is a verbatim part of that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/docs/code_blocks.h"

namespace {

using korvel::docs::ReadFile;

// (file, block) for each fenced code block of the section, the file named in the heading above it ("" when
// none); shell blocks are commands to type, not code from a file, and are left out.
std::vector<std::pair<std::string, std::string>> ShownCode(const std::string& page) {
  std::vector<std::pair<std::string, std::string>> shown;
  for (const korvel::docs::CodeBlock& block : korvel::docs::SectionCodeBlocks(page, "Use it in a browser"))
    if (block.Language != "sh") shown.emplace_back(block.Heading, block.Text);
  return shown;
}

TEST(WebDocsTest, ShowsTheExamplesCodeVerbatim) {
  const auto shown = ShownCode(ReadFile(KORVEL_POSITION_MAP_PAGE));
  bool showsPage = false, showsThree = false;
  for (const auto& [file, block] : shown) {
    if (!file.starts_with("examples/")) continue;  // commands and other text
    SCOPED_TRACE(file);
    EXPECT_NE(ReadFile(std::filesystem::path(KORVEL_SOURCE_DIR) / file).find(block), std::string::npos)
        << "the block under " << file << " is not part of that file:\n" << block;
    showsPage |= file.starts_with("examples/web/");
    showsThree |= file.starts_with("examples/three/");
  }
  EXPECT_TRUE(showsPage) << "the section shows no code of examples/web";
  EXPECT_TRUE(showsThree) << "the section shows no code of examples/three";
}

TEST(WebDocsTest, ReadsBlocksUnderTheirFileHeadings) {
  const std::string page =
      "## Shaders\n### `examples/x`\n```glsl\nelsewhere\n```\n"
      "## Use it in a browser\n```glsl\nloose\n```\n### `examples/web/a.js`\nText.\n```js\nline 1\n\nline 3\n```\n"
      "```sh\nkorvel web\n```\n## Next\n```js\nlater\n```\n";
  const std::vector<std::pair<std::string, std::string>> expected{{"", "loose\n"},
                                                                  {"examples/web/a.js", "line 1\n\nline 3\n"}};
  EXPECT_EQ(ShownCode(page), expected);
}

}  // namespace
