/*
 * Checks the text form of a profile: ProfileDocumentText and AnimatedDocumentText write it,
 * ParseProfileDocument reads it back, and ParseProfileText, the texture reader's parser, applies
 * the same rules plus a rule on the point count. A document may start with a "# KORVEL profile N"
 * line, followed by one "X Y" line per point. Other "#" lines are comments, except the reference
 * picture, map grid, animation and keyframe forms, which read back exactly and count as comments
 * when damaged. A refusal carries a line number (0 when no single line is to blame) and a message,
 * and leaves no points and no animation.
 */
#include "formats/profile_document.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "formats/profile_text.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;

TEST(ProfileDocumentTest, WritesTheHeaderThenOnePointPerLine) {
  // A still profile is written with format 1, and every point line ends in a newline, the last one
  // included.
  EXPECT_EQ(ProfileDocumentText(Points{{0, 0}, {127, 255}, {5, 17}}), "# KORVEL profile 1\n0 0\n127 255\n5 17\n");
}

TEST(ProfileDocumentTest, EveryCountFromOneToSixtyFourReadsBackExactly) {
  for (int count = 1; count <= 64; ++count) {
    // Worked values: i = 1 gives X 41 and Y 255, i = 3 gives X 127 and Y 291 % 256 = 35, and i = 5
    // gives X 205 % 128 = 77 and Y 0.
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
  // The header is recognised despite leading blanks, no space after "#", extra spaces or CRLF, and
  // a UTF-8 byte order mark is skipped whether or not a header follows. A first line saying
  // "profiles" or version 0 is not a header, so no version check applies to it.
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

// Each refused with its line and message, and nothing read.
void ExpectRefusals(std::span<const BadCase> cases) {
  // Animated is checked as well, so format 2 text refused after some keyframe lines have been read
  // must not hand back part of an animation.
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const ProfileTextResult result = ParseProfileDocument(c.Text);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(*result.Error, c.Expected);
    EXPECT_TRUE(result.Points.empty());
    EXPECT_FALSE(result.Animated.has_value());
  }
}

TEST(ProfileDocumentTest, RefusesEmptyAndNewerDocuments) {
  // The reader's highest format is 2, and the message names both the document's format and that
  // one.
  const std::string newer = "written in profile format 3, newer than this KORVEL reads (format 2)";
  const BadCase cases[] = {
      {"empty", "", {0, "no points"}},
      {"header only", "# KORVEL profile 1\n", {0, "no points"}},
      {"comments and blanks only", "# nothing yet\n\n   \r\n", {0, "no points"}},
      {"newer version", "# KORVEL profile 3\n1 2\n", {1, newer}},
      {"newer version, no space after #", "#KORVEL profile 3\r\n1 2\n", {1, newer}},
      {"far newer version", "# KORVEL profile 10\n", {1, "written in profile format 10, newer than this KORVEL reads (format 2)"}},
      {"absurd version", "# KORVEL profile 99999999999999999999\n", {1, "written in profile format 1000000, newer than this KORVEL reads (format 2)"}},
      {"65 points after the header", ProfileDocumentText(Points(65, ProfilePoint{1, 1})), {66, "more than 64 points"}},
      {"bad line after the header", "# KORVEL profile 1\n1 2\n1 2 3\n", {3, "expected two integers \"X Y\""}},
  };
  ExpectRefusals(cases);
}

TEST(ProfileDocumentTest, TheTextureReaderSharesTheDocumentRulesAndAddsTheCountRule) {
  EXPECT_EQ(ParseProfileText("# KORVEL profile 1\n1 2\n3 4\n").Points, (Points{{1, 2}, {3, 4}}));
  EXPECT_EQ(ParseProfileText("# KORVEL profile 3\n1 2\n3 4\n").Error->Line, 1u);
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
    // Everything from "# reference" up to and including the next newline is erased, and what
    // remains must equal the document written without a reference, so that line is the only
    // difference.
    withoutLine.erase(withoutLine.find("# reference"), withoutLine.find('\n', withoutLine.find("# reference")) + 1 - withoutLine.find("# reference"));
    EXPECT_EQ(withoutLine, ProfileDocumentText(profile));
    // The texture reader reads the same points, so to it the reference line is just a comment.
    EXPECT_EQ(ParseProfileText(text).Points, profile);
  }
  const ReferencePictureLine crlf{"c.png", 2.0, 1.0, 1.0};
  std::string text = ProfileDocumentText(profile, &crlf);
  // A "\r" goes in before each "\n", and the next search starts two characters on to step past the
  // pair just made: a "\n" at 10 becomes "\r" at 10 and "\n" at 11, and the search resumes at 12.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  EXPECT_EQ(ParseProfileDocument(text).Reference, crlf);
}

// A damaged or foreign line is only a comment: the profile still opens, without a picture.
TEST(ProfileDocumentTest, MalformedReferenceLinesAreIgnored) {
  // These cover a missing or blank-ended file name, scales of 0, 25, NaN and infinity, an offset
  // of 5000, a missing offset, "1x", fields out of order, a missing "file" word, a leading space
  // and the wrong label; each leaves the profile readable.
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
  // An empty path, a newline or a trailing blank in the path, a scale of 0, and an offset of 1e9
  // would not read back, so the document is written as if no reference had been given.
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
  // These grids go through rows or columns of 0, 2 and 4096 with both curves, and each must come
  // back equal.
  const GridOptions grids[] = {{96, 128, ProfileCurve::Smooth}, {2, 0, ProfileCurve::Polyline}, {0, 4096, ProfileCurve::Polyline},
                               {4096, 3, ProfileCurve::Smooth}};
  for (const GridOptions& grid : grids) {
    SCOPED_TRACE(grid.Rows);
    const std::string text = ProfileDocumentText(profile, nullptr, grid);
    const ProfileTextResult document = ParseProfileDocument(text);
    ASSERT_TRUE(document.Ok());
    EXPECT_EQ(document.Points, profile);
    EXPECT_EQ(document.Grid, grid);
    // The grid line changes nothing for the texture reader: both texts fail its count rule for 3
    // points with the same error.
    EXPECT_EQ(ParseProfileText(text).Error, ParseProfileText(ProfileDocumentText(profile)).Error);
  }
  EXPECT_EQ(ProfileDocumentText(profile, nullptr, GridOptions{}), ProfileDocumentText(profile));
  // A default grid writes no line, and neither does rows 1 columns 2; the damaged lines below show
  // that the reader refuses rows 1 and columns 2.
  EXPECT_EQ(ProfileDocumentText(profile, nullptr, GridOptions{1, 2, ProfileCurve::Polyline}), ProfileDocumentText(profile));
  EXPECT_EQ(ProfileDocumentText(profile, nullptr, {96, 128, ProfileCurve::Smooth}),
            "# KORVEL profile 1\n# map grid: rows 96 columns 128 curve smooth\n0 10\n30 200\n40 20\n");

  // These add rows 4097, a fractional or negative or NaN row count, an unknown curve, a missing
  // curve, a trailing word and swapped field order; each is ignored and the grid stays at its
  // default.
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


// Format 2: keyframes with their times and the animation's settings, written and read back exactly; a
// single keyframe is the still document, byte for byte.
TEST(ProfileDocumentTest, AnimationsReadBackAndOneKeyframeIsTheStillDocument) {
  // Three keyframes at 0, 0.1 and 2.75 s, with 2, 3 and 2 points, at 24 fps, looped, with smooth
  // interpolation.
  const Animation animation{{{0, {{0, 10}, {30, 200}}}, {0.1, {{5, 10}, {40, 190}, {3, 3}}}, {2.75, {{127, 255}, {0, 0}}}},
                            {24, true, TimeInterpolation::Smooth}};
  const ReferencePictureLine reference{"bell.png", 0.5, 1.0, -2.0};
  const GridOptions grid{48, 32, ProfileCurve::Smooth};
  const std::string text = AnimatedDocumentText(animation, &reference, grid);
  // The order is the header with format 2, the reference, the grid, the animation settings, then
  // each keyframe line followed by its points.
  EXPECT_EQ(text,
            "# KORVEL profile 2\n# reference picture: scale 0.5 offset 1 -2 file bell.png\n"
            "# map grid: rows 48 columns 32 curve smooth\n# animation: fps 24 loop yes interpolation smooth\n"
            "# keyframe: time 0\n0 10\n30 200\n# keyframe: time 0.1\n5 10\n40 190\n3 3\n"
            "# keyframe: time 2.75\n127 255\n0 0\n");
  const ProfileTextResult document = ParseProfileDocument(text);
  ASSERT_TRUE(document.Ok()) << document.Error->Line << ": " << document.Error->Message;
  ASSERT_TRUE(document.Animated.has_value());
  EXPECT_EQ(*document.Animated, animation);
  // Points holds the first keyframe's points, so a caller that only wants a still profile gets
  // that one.
  EXPECT_EQ(document.Points, animation.Keyframes.front().Points);
  EXPECT_EQ(document.Reference, reference);
  EXPECT_EQ(document.Grid, grid);
  // Times that print long come back to the same double.
  const Animation odd{{{-1.0 / 3, {{1, 1}, {2, 2}}}, {1e-3 + 1.0 / 7, {{1, 1}, {2, 2}}}}, {29.97, false, TimeInterpolation::Linear}};
  EXPECT_EQ(ParseProfileDocument(AnimatedDocumentText(odd)).Animated, odd);

  const Points still{{0, 10}, {30, 200}, {40, 20}};
  // With one keyframe, its time of 1.5 and the animation settings are dropped, and the text is the
  // format 1 still document.
  EXPECT_EQ(AnimatedDocumentText(Animation{{{1.5, still}}, {60, true, TimeInterpolation::Smooth}}, &reference, grid),
            ProfileDocumentText(still, &reference, grid));
  EXPECT_FALSE(ParseProfileDocument(ProfileDocumentText(still)).Animated.has_value());
  // In a format 1 document keyframe and animation lines are comments, as they always were.
  const ProfileTextResult old = ParseProfileDocument("# KORVEL profile 1\n# keyframe: time 0\n1 2\n# keyframe: time 0\n3 4\n");
  ASSERT_TRUE(old.Ok());
  EXPECT_EQ(old.Points, (Points{{1, 2}, {3, 4}}));
  EXPECT_FALSE(old.Animated.has_value());
}

TEST(ProfileDocumentTest, AnimationDefaultsAndTheFramesLimit) {
  const ProfileTextResult plain = ParseProfileDocument("# KORVEL profile 2\n# keyframe: time 0\n1 2\n3 4\n# keyframe: time 1\n5 6\n7 8\n");
  ASSERT_TRUE(plain.Ok());
  // Without an animation line the settings are the defaults.
  EXPECT_EQ(plain.Animated->Settings, AnimationSettings{});
  // 10000 frames at most: 0 to 333.3 s at 30 fps is 10000 frames; a hair longer is 10001.
  const auto twoKeys = [](double last, const char* animationLine) {
    // std::to_string prints six decimals, so 9999 becomes "9999.000000", which the time parser
    // must accept.
    return std::string("# KORVEL profile 2\n") + animationLine + "\n# keyframe: time 0\n1 2\n3 4\n# keyframe: time " +
           std::to_string(last) + "\n1 2\n3 4\n";
  };
  // At 1 fps, 0 to 9999 s gives 10000 frames and is accepted, while 0 to 10000 s gives 10001 and
  // is refused.
  EXPECT_TRUE(ParseProfileDocument(twoKeys(9999, "# animation: fps 1 loop no interpolation linear")).Ok());
  EXPECT_FALSE(ParseProfileDocument(twoKeys(10000, "# animation: fps 1 loop no interpolation linear")).Ok());
  // A loop adds the seam: two keyframes 1 s apart loop over 2 s.
  EXPECT_TRUE(ParseProfileDocument(twoKeys(5000, "# animation: fps 1 loop yes interpolation linear")).Ok());
  EXPECT_FALSE(ParseProfileDocument(twoKeys(5000.5, "# animation: fps 1 loop yes interpolation linear")).Ok());
}

TEST(ProfileDocumentTest, RefusesBadAnimationsWithTheLineAndTheReason) {
  const std::string head = "# KORVEL profile 2\n";
  const std::string key0 = "# keyframe: time 0\n1 2\n3 4\n";
  const std::string usage = "the animation line must read \"# animation: fps F loop yes|no interpolation linear|smooth\"";
  const std::string keyUsage = "a keyframe line must read \"# keyframe: time T\", T in seconds";
  const BadCase cases[] = {
      {"times not increasing", head + key0 + "# keyframe: time 0\n1 2\n3 4\n", {5, "keyframe times must increase: 0 s is not after 0 s"}},
      {"times going back", head + key0 + "# keyframe: time 2\n1 2\n3 4\n# keyframe: time 1.5\n1 1\n2 2\n",
       {8, "keyframe times must increase: 1.5 s is not after 2 s"}},
      {"a NaN time", head + key0 + "# keyframe: time nan\n1 2\n", {5, "the keyframe's time is not a finite number of seconds"}},
      {"an infinite time", head + "# keyframe: time inf\n1 2\n", {2, "the keyframe's time is not a finite number of seconds"}},
      {"no time", head + "# keyframe: time\n1 2\n", {2, keyUsage}},
      {"time with a unit", head + "# keyframe: time 1s\n1 2\n", {2, keyUsage}},
      {"a keyframe of one point", head + key0 + "# keyframe: time 1\n5 6\n# keyframe: time 2\n1 2\n3 4\n",
       {5, "a keyframe needs 2 to 64 points; the one at 1 s has 1"}},
      {"a last keyframe of no points", head + key0 + "# keyframe: time 1\n", {5, "a keyframe needs 2 to 64 points; the one at 1 s has 0"}},
      {"a point before the first keyframe", head + "1 2\n" + key0, {2, "a point before the first keyframe line"}},
      {"fps zero", head + "# animation: fps 0 loop no interpolation linear\n" + key0, {2, "fps must be a number above 0, at most 1000"}},
      {"fps NaN", head + "# animation: fps nan loop no interpolation linear\n" + key0, {2, "fps must be a number above 0, at most 1000"}},
      {"fps too high", head + "# animation: fps 1001 loop no interpolation linear\n" + key0, {2, "fps must be a number above 0, at most 1000"}},
      {"loop maybe", head + "# animation: fps 30 loop maybe interpolation linear\n" + key0, {2, usage}},
      {"cubic", head + "# animation: fps 30 loop no interpolation cubic\n" + key0, {2, usage}},
      {"too many frames", head + "# animation: fps 1000 loop no interpolation linear\n" + key0 + "# keyframe: time 10\n1 2\n3 4\n",
       {6, "the animation makes more than 10000 frames; give it fewer seconds or a lower fps"}},
      {"header only", head, {0, "no points"}},
  };
  ExpectRefusals(cases);
  std::string tooMany = head + key0 + "# keyframe: time 1\n";
  for (int i = 0; i < 65; ++i) tooMany += "1 1\n";
  EXPECT_EQ(*ParseProfileDocument(tooMany).Error, (ProfileTextError{70, "more than 64 points"}));
}

}  // namespace
}  // namespace korvel
