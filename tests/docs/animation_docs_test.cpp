// The animation page's "Animate it" section quotes the shader CI compiles: every block under a
// "### `FILE`" heading is a verbatim part of that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/docs/code_blocks.h"

namespace {

TEST(AnimationDocsTest, QuotesTheFrameLookupShaderVerbatim) {
  const std::filesystem::path source = KORVEL_SOURCE_DIR;
  int quoted = 0;
  for (const korvel::docs::CodeBlock& block :
       korvel::docs::SectionCodeBlocks(korvel::docs::ReadFile(source / "docs/animation.md"), "Animate it")) {
    if (block.Heading.empty()) continue;  // commands and examples of files a user writes
    SCOPED_TRACE(block.Heading);
    EXPECT_NE(korvel::docs::ReadFile(source / block.Heading).find(block.Text), std::string::npos)
        << "the block under " << block.Heading << " is not part of that file:\n" << block.Text;
    quoted += block.Heading == "docs/animation/frame_lookup.vert" && block.Text.find("texelFetch") != std::string::npos;
  }
  EXPECT_EQ(quoted, 1) << "the section quotes the shader's frame lookup once";
}

}  // namespace
