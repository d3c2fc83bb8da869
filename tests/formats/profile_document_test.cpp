#include "formats/profile_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/profile_text.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;

TEST(ProfileDocumentTest, WritesTheHeaderThenOnePointPerLine) {
  EXPECT_EQ(ProfileDocumentText(Points{{0, 0}, {127, 255}, {5, 17}}), "# KORVEL profile 1\n0 0\n127 255\n5 17\n");
}

TEST(ProfileDocumentTest, EveryCountFromOneToSixtyFourReadsBackExactly) {
  for (int count = 1; count <= 64; ++count) {
    Points profile;
    // Every row touches an edge now and then: X 0 and 127, Y 0 and 255.
    for (int i = 0; i < count; ++i)
      profile.push_back({static_cast<int16_t>(i % 3 == 0 ? 127 * (i % 2) : (i * 41) % 128),
                         static_cast<int16_t>(i % 4 == 1 ? 255 * (i % 8 == 1) : (i * 97) % 256)});
    const ProfileTextResult result = ParseProfileDocument(ProfileDocumentText(profile));
    ASSERT_TRUE(result.Ok()) << count << ": " << result.Error->Message;
    EXPECT_EQ(result.Points, profile) << count;
  }
}

struct GoodCase {
  const char* Name;
  std::string Text;
  Points Expected;
};

TEST(ProfileDocumentTest, AcceptsDocumentsWithOrWithoutTheHeader) {
  const GoodCase cases[] = {
      {"no header, one point", "3 4\n", {{3, 4}}},
      {"header, three points", "# KORVEL profile 1\n1 2\n3 4\n5 6\n", {{1, 2}, {3, 4}, {5, 6}}},
      {"header with CRLF and spacing", "  #KORVEL profile   1 \r\n1 2\r\n", {{1, 2}}},
      {"byte order mark", "\xEF\xBB\xBF# KORVEL profile 1\n1 2\n", {{1, 2}}},
      {"byte order mark, no header", "\xEF\xBB\xBF" "7 8\n", {{7, 8}}},
      // Only the first line names the format; later on it is any comment.
      {"version comment further down", "1 2\n# KORVEL profile 9\n", {{1, 2}}},
      {"other comments on the first line", "# KORVEL profiles 2\n1 2\n", {{1, 2}}},
      {"version zero is just a comment", "# KORVEL profile 0\n1 2\n", {{1, 2}}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const ProfileTextResult result = ParseProfileDocument(c.Text);
    ASSERT_TRUE(result.Ok()) << result.Error->Line << ": " << result.Error->Message;
    EXPECT_EQ(result.Points, c.Expected);
  }
}

struct BadCase {
  const char* Name;
  std::string Text;
  ProfileTextError Expected;
};

TEST(ProfileDocumentTest, RefusesEmptyAndNewerDocuments) {
  const std::string newer = "written in profile format 2, newer than this KORVEL reads (format 1)";
  const BadCase cases[] = {
      {"empty", "", {0, "no points"}},
      {"header only", "# KORVEL profile 1\n", {0, "no points"}},
      {"comments and blanks only", "# nothing yet\n\n   \r\n", {0, "no points"}},
      {"newer version", "# KORVEL profile 2\n1 2\n", {1, newer}},
      {"newer version, no space after #", "#KORVEL profile 2\r\n1 2\n", {1, newer}},
      {"far newer version", "# KORVEL profile 10\n", {1, "written in profile format 10, newer than this KORVEL reads (format 1)"}},
      {"absurd version", "# KORVEL profile 99999999999999999999\n", {1, "written in profile format 1000000, newer than this KORVEL reads (format 1)"}},
      {"65 points after the header", ProfileDocumentText(Points(65, ProfilePoint{1, 1})), {66, "more than 64 points"}},
      {"bad line after the header", "# KORVEL profile 1\n1 2\n1 2 3\n", {3, "expected two integers \"X Y\""}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const ProfileTextResult result = ParseProfileDocument(c.Text);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(*result.Error, c.Expected);
    EXPECT_TRUE(result.Points.empty());
  }
}

TEST(ProfileDocumentTest, TheTextureReaderSharesTheDocumentRulesAndAddsTheCountRule) {
  EXPECT_EQ(ParseProfileText("# KORVEL profile 1\n1 2\n3 4\n").Points, (Points{{1, 2}, {3, 4}}));
  EXPECT_EQ(ParseProfileText("# KORVEL profile 2\n1 2\n3 4\n").Error->Line, 1u);
  EXPECT_EQ(*ParseProfileText("# KORVEL profile 1\n1 2\n3 4\n5 6\n").Error, (ProfileTextError{0, "Only binary size can be saved (2, 4, 8,16,32 or 64 points)"}));
  EXPECT_EQ(*ParseProfileText("# KORVEL profile 1\n").Error, (ProfileTextError{0, "Only binary size can be saved (2, 4, 8,16,32 or 64 points)"}));
}

TEST(ProfileDocumentTest, ReferencePictureLineReadsBackAndIsACommentToEveryOtherReader) {
  const ReferencePictureLine references[] = {
      {"vase.jpg", 1.0, 0.0, 0.0},
      {"photos of vases/tall vase #2.png", 0.35, -12.25, 100.5},
      {"../../elsewhere/x.bmp", kMaxReferenceScale, -kMaxReferenceOffset, kMaxReferenceOffset},
      {"/abs/path with  two spaces.png", kMinReferenceScale, 0.1, -0.3},
  };
  const Points profile{{0, 10}, {30, 200}};
  for (const ReferencePictureLine& reference : references) {
    SCOPED_TRACE(reference.Path);
    const std::string text = ProfileDocumentText(profile, &reference);
    const ProfileTextResult document = ParseProfileDocument(text);
    ASSERT_TRUE(document.Ok());
    EXPECT_EQ(document.Points, profile);
    ASSERT_TRUE(document.Reference.has_value());
    EXPECT_EQ(*document.Reference, reference);
    // As a reader without it sees the line: a comment.
    std::string withoutLine = text;
    withoutLine.erase(withoutLine.find("# reference"), withoutLine.find('\n', withoutLine.find("# reference")) + 1 - withoutLine.find("# reference"));
    EXPECT_EQ(withoutLine, ProfileDocumentText(profile));
    EXPECT_EQ(ParseProfileText(text).Points, profile);
  }
  const ReferencePictureLine crlf{"c.png", 2.0, 1.0, 1.0};
  std::string text = ProfileDocumentText(profile, &crlf);
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  EXPECT_EQ(ParseProfileDocument(text).Reference, crlf);
}

// A damaged or foreign line is only a comment: the profile still opens, without a picture.
TEST(ProfileDocumentTest, MalformedReferenceLinesAreIgnored) {
  const char* lines[] = {
      "# reference picture: scale 1 offset 0 0 file",
      "# reference picture: scale 1 offset 0 0 file ",
      "# reference picture: scale 0 offset 0 0 file a.png",
      "# reference picture: scale 25 offset 0 0 file a.png",
      "# reference picture: scale nan offset 0 0 file a.png",
      "# reference picture: scale inf offset 0 0 file a.png",
      "# reference picture: scale 1 offset 5000 0 file a.png",
      "# reference picture: scale 1 offset 0 file a.png",
      "# reference picture: scale 1x offset 0 0 file a.png",
      "# reference picture: offset 0 0 scale 1 file a.png",
      "# reference picture: scale 1 offset 0 0 a.png",
      " # reference picture: scale 1 offset 0 0 file a.png",
      "# reference: scale 1 offset 0 0 file a.png",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const ProfileTextResult document = ParseProfileDocument(std::string("# KORVEL profile 1\n") + line + "\n4 5\n");
    ASSERT_TRUE(document.Ok());
    EXPECT_EQ(document.Points, (Points{{4, 5}}));
    EXPECT_FALSE(document.Reference.has_value());
  }
}

// What cannot read back is not written: the profile is saved without the line.
TEST(ProfileDocumentTest, ReferenceThatCannotReadBackIsLeftOut) {
  const ReferencePictureLine unwritable[] = {
      {"", 1.0, 0.0, 0.0}, {"two\nlines.png", 1.0, 0.0, 0.0}, {"ends with a blank.png ", 1.0, 0.0, 0.0},
      {"a.png", 0.0, 0.0, 0.0}, {"a.png", 1.0, 1e9, 0.0},
  };
  for (const ReferencePictureLine& reference : unwritable)
    EXPECT_EQ(ProfileDocumentText(Points{{1, 2}}, &reference), ProfileDocumentText(Points{{1, 2}})) << reference.Path;
}

// The grid a document's maps are made on: written only for a grid that is not the default, read back
// exactly, and a comment to every other reader; a damaged line is only a comment.
TEST(ProfileDocumentTest, MapGridLineReadsBackAndDamagedOnesAreComments) {
  const Points profile{{0, 10}, {30, 200}, {40, 20}};
  const GridOptions grids[] = {{96, 128, ProfileCurve::Smooth}, {2, 0, ProfileCurve::Polyline}, {0, 4096, ProfileCurve::Polyline},
                               {4096, 3, ProfileCurve::Smooth}};
  for (const GridOptions& grid : grids) {
    SCOPED_TRACE(grid.Rows);
    const std::string text = ProfileDocumentText(profile, nullptr, grid);
    const ProfileTextResult document = ParseProfileDocument(text);
    ASSERT_TRUE(document.Ok());
    EXPECT_EQ(document.Points, profile);
    EXPECT_EQ(document.Grid, grid);
    EXPECT_EQ(ParseProfileText(text).Error, ParseProfileText(ProfileDocumentText(profile)).Error);
  }
  EXPECT_EQ(ProfileDocumentText(profile, nullptr, GridOptions{}), ProfileDocumentText(profile));
  EXPECT_EQ(ProfileDocumentText(profile, nullptr, GridOptions{1, 2, ProfileCurve::Polyline}), ProfileDocumentText(profile));
  EXPECT_EQ(ProfileDocumentText(profile, nullptr, {96, 128, ProfileCurve::Smooth}),
            "# KORVEL profile 1\n# map grid: rows 96 columns 128 curve smooth\n0 10\n30 200\n40 20\n");

  const char* damaged[] = {
      "# map grid: rows 1 columns 64 curve polyline",   "# map grid: rows 10 columns 2 curve polyline",
      "# map grid: rows 4097 columns 0 curve polyline", "# map grid: rows 10.5 columns 0 curve polyline",
      "# map grid: rows 10 columns 0 curve bezier",     "# map grid: rows 10 columns 0",
      "# map grid: rows 10 columns 0 curve smooth x",   "# map grid: columns 10 rows 0 curve smooth",
      "# map grid: rows -2 columns 0 curve smooth",     "# map grid: rows nan columns 0 curve smooth",
  };
  for (const char* line : damaged) {
    SCOPED_TRACE(line);
    const ProfileTextResult document = ParseProfileDocument(std::string("# KORVEL profile 1\n") + line + "\n4 5\n");
    ASSERT_TRUE(document.Ok());
    EXPECT_EQ(document.Points, (Points{{4, 5}}));
    EXPECT_EQ(document.Grid, GridOptions{});
  }
}

}  // namespace
}  // namespace korvel
