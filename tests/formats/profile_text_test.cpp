#include "formats/profile_text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

// Builds count lines with X = i mod 128 and Y = 7i mod 256, so every point is in range; for
// example i = 20 gives "20 140". lineEnd lets a test use CRLF.
std::string Points(int count, const char* lineEnd = "\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i % 128) + " " + std::to_string((i * 7) % 256) + lineEnd;
  return text;
}

struct GoodCase {
  const char* Name;
  std::string Text;
  std::vector<ProfilePoint> Expected;
};

TEST(ProfileTextTest, ReadsPointsInFileOrder) {
  // "-0" reads as 0 and a leading "+" is allowed; a '#' starts a comment even with no blank before
  // it, as in "5 6#top".
  const GoodCase cases[] = {
      {"plain", "0 0\n127 255\n", {{0, 0}, {127, 255}}},
      {"no final newline", "3 4\n5 6", {{3, 4}, {5, 6}}},
      {"CRLF", "3 4\r\n5 6\r\n", {{3, 4}, {5, 6}}},
      {"tabs and extra blanks", "\t 3\t\t4  \n  5 6\t\n", {{3, 4}, {5, 6}}},
      {"comments and blank lines", "# my vase\n\n3 4 # bottom\n   \n#5 5\n5 6#top\n\r\n", {{3, 4}, {5, 6}}},
      {"signs and leading zeros", "+7 -0\n007 0255\n", {{7, 0}, {7, 255}}},
      {"four points", "10 20\n30 40\n50 60\n70 80\n", {{10, 20}, {30, 40}, {50, 60}, {70, 80}}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const ProfileTextResult result = ParseProfileText(c.Text);
    ASSERT_TRUE(result.Ok()) << result.Error->Line << ": " << result.Error->Message;
    EXPECT_EQ(result.Points, c.Expected);
  }
}

TEST(ProfileTextTest, AcceptsEveryBinarySize) {
  for (int count : {2, 4, 8, 16, 32, 64}) {
    // CRLF line ends throughout; for 64 points the last one is i = 63, giving (63, 441 mod 256 =
    // 185).
    const ProfileTextResult result = ParseProfileText(Points(count, "\r\n"));
    ASSERT_TRUE(result.Ok()) << count;
    ASSERT_EQ(result.Points.size(), static_cast<size_t>(count));
    EXPECT_EQ(result.Points.back(), (ProfilePoint{static_cast<int16_t>((count - 1) % 128), static_cast<int16_t>(((count - 1) * 7) % 256)}));
  }
}

TEST(ProfileTextTest, RefusesOtherCountsWithTheSystemMessage) {
  // Zero points, from empty text, is refused with the same message as any other wrong count.
  for (int count : {0, 1, 3, 5, 7, 12, 33, 63}) {
    const ProfileTextResult result = ParseProfileText(Points(count));
    ASSERT_FALSE(result.Ok()) << count;
    EXPECT_EQ(*result.Error, (ProfileTextError{0, "Only binary size can be saved (2, 4, 8,16,32 or 64 points)"})) << count;
  }
}

struct BadCase {
  const char* Name;
  std::string Text;
  ProfileTextError Expected;
};

TEST(ProfileTextTest, ReportsTheFirstBadLine) {
  // A hundred thousand nines overflow every integer type, yet the case below expects a range error
  // rather than "not an integer".
  const std::string longNumber(100000, '9');
  const BadCase cases[] = {
      {"one field", "1 2\n3\n", {2, "expected two integers \"X Y\""}},
      {"three fields", "1 2 3\n4 5\n", {1, "expected two integers \"X Y\""}},
      {"lone CR is no line end", "1 2\r3 4\n", {1, "expected two integers \"X Y\""}},
      {"decimal", "1.5 2\n", {1, "X is not an integer"}},
      {"hex", "0x10 2\n", {1, "X is not an integer"}},
      {"bare sign", "- 2\n", {1, "X is not an integer"}},
      {"trailing letter", "1 2x\n", {1, "Y is not an integer"}},
      {"non-ASCII digit", "1 \xEF\xBC\x92\n", {1, "Y is not an integer"}},  // fullwidth 2
      {"NUL byte", std::string("1 2\n3\0 4\n", 9), {2, "X is not an integer"}},
      {"X too large", "0 0\n128 0\n", {2, "X must be 0 to 127"}},
      {"X negative", "-1 0\n", {1, "X must be 0 to 127"}},
      {"Y too large", "0 256\n", {1, "Y must be 0 to 255"}},
      {"Y negative", "0 -1\n", {1, "Y must be 0 to 255"}},
      {"X beyond every integer type", longNumber + " 0\n", {1, "X must be 0 to 127"}},
      {"Y beyond every integer type", "0 -" + longNumber + "\n", {1, "Y must be 0 to 255"}},
      {"line numbers count comments, blanks and CRLF", "# head\r\n\r\n1 2\r\n 500 1\r\n", {4, "X must be 0 to 127"}},
      {"first error wins", "1 2\nx y\n999 0\n", {2, "X is not an integer"}},
      {"X checked before Y", "200 300\n", {1, "X must be 0 to 127"}},
      {"65th point", "# sixty-five\n" + Points(65), {66, "more than 64 points"}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const ProfileTextResult result = ParseProfileText(c.Text);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(*result.Error, c.Expected);
    EXPECT_TRUE(result.Points.empty());
  }
}

TEST(ProfileTextTest, HandlesAVeryLongLine) {
  // A megabyte of blanks between the coordinates, and a megabyte-long comment.
  const std::string text = "1" + std::string(1 << 20, ' ') + "2\n3 4 #" + std::string(1 << 20, 'c') + "\n";
  const ProfileTextResult result = ParseProfileText(text);
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.Points, (std::vector<ProfilePoint>{{1, 2}, {3, 4}}));
}

}  // namespace
}  // namespace korvel
