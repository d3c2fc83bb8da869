// The Python and Blender pages show the shipped code: every code block of their "Use it ..." section that
// is not a shell command sits under a "### `FILE`" heading and is a verbatim part of that file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/docs/code_blocks.h"

namespace {

using korvel::docs::ReadFile;

struct Page {
  const char* File;
  const char* Section;
  std::vector<std::string> Shows;  // files the section must quote
};

void PrintTo(const Page& page, std::ostream* out) { *out << page.File; }

class ConsumerDocsTest : public testing::TestWithParam<Page> {};

TEST_P(ConsumerDocsTest, ShowsTheShippedCodeVerbatim) {
  const Page& page = GetParam();
  const std::filesystem::path source(KORVEL_SOURCE_DIR);
  const std::vector<korvel::docs::CodeBlock> blocks =
      korvel::docs::SectionCodeBlocks(ReadFile(source / page.File), page.Section);
  std::vector<std::string> shown;
  for (const korvel::docs::CodeBlock& block : blocks) {
    if (block.Language == "sh") continue;
    SCOPED_TRACE(block.Heading);
    ASSERT_FALSE(block.Heading.empty()) << "a block under no file heading:\n" << block.Text;
    EXPECT_NE(ReadFile(source / block.Heading).find(block.Text), std::string::npos)
        << "the block under " << block.Heading << " is not part of that file:\n" << block.Text;
    shown.push_back(block.Heading);
  }
  for (const std::string& file : page.Shows)
    EXPECT_NE(std::find(shown.begin(), shown.end(), file), shown.end()) << page.File << " shows nothing of " << file;
}

INSTANTIATE_TEST_SUITE_P(Pages, ConsumerDocsTest,
                         testing::Values(Page{"docs/python.md", "Use it from Python",
                                              {"python/korvel.pyi", "examples/python/batch_maps.py"}},
                                         Page{"docs/blender.md", "Use it in Blender",
                                              {"examples/blender/korvel_blender.py"}}),
                         [](const testing::TestParamInfo<Page>& page) {
                           return std::string(page.param.File) == "docs/python.md" ? "Python" : "Blender";
                         });

}  // namespace
