/*
 * Checks that ProfileFromPositionMap turns a texture made by PositionMap back into its exact
 * profile, for every point count from 1 to 64 and for a texture whose rows are flipped. It also
 * checks that the reader refuses anything else with a message naming the first offending pixel or
 * size, and leaves no points. Every map is 64 pixels wide with one row per point, stored
 * row-major. The last test changes column 0 so that it stays consistent with itself, and relies on
 * the other columns to expose the change.
 */
#include "formats/position_map_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/formats/edge_profile.h"
#include "tests/geometry/printers.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;

using testing::EdgeProfile;

// The texture's own width, height and pixels go in, so maps built with PositionMap take the same
// entry point as the raw refusal cases.
PositionMapResult Read(const Texture& texture) { return ProfileFromPositionMap(texture.Width, texture.Height, texture.Pixels); }

TEST(PositionMapReaderTest, EveryHeightReadsBackItsProfile) {
  // 1 to 64 is the whole range of row counts the reader accepts, as the "expected 1 to 64"
  // refusals below show.
  for (int count = 1; count <= 64; ++count) {
    const Points profile = EdgeProfile(count);
    const PositionMapResult result = Read(PositionMap(profile));
    ASSERT_TRUE(result.Ok()) << count << ": " << *result.Error;
    EXPECT_EQ(result.Points, profile) << count;
  }
}

TEST(PositionMapReaderTest, AnUpsideDownTextureIsTheMapOfTheReversedProfile) {
  // Rows depend only on their own point, so flipping the rows gives a true position map: that of the
  // profile read the other way round. Reading it as such is exact, not a guess.
  const Points profile = EdgeProfile(8);
  Texture flipped = PositionMap(profile);
  // Row r is swapped with row Height-1-r for r below Height/2, 64 pixels at a time. For 8 rows
  // that is 0↔7, 1↔6, 2↔5, 3↔4; an odd middle row would stay where it is.
  for (int row = 0; row < flipped.Height / 2; ++row)
    std::swap_ranges(flipped.Pixels.begin() + row * 64, flipped.Pixels.begin() + row * 64 + 64,
                     flipped.Pixels.begin() + (flipped.Height - 1 - row) * 64);
  const PositionMapResult result = Read(flipped);
  ASSERT_TRUE(result.Ok()) << *result.Error;
  EXPECT_EQ(result.Points, Points(profile.rbegin(), profile.rend()));
}

// The case holds width, height and pixels separately instead of a Texture, so sizes that disagree
// with the pixel data can be passed in.
struct RefusalCase {
  const char* Name;
  int Width;
  int Height;
  std::vector<Rgb> Pixels;
  std::string Expected;
};

// The texture is taken by value, so each case gets its own copy with one pixel changed at row * 64
// + column, and the source map is left intact.
Texture WithPixel(Texture texture, int column, int row, Rgb value) {
  texture.Pixels[static_cast<std::size_t>(row * 64 + column)] = value;
  return texture;
}

TEST(PositionMapReaderTest, RefusesAnythingElseNamingTheFirstWrongPixel) {
  // Points bottom to top: (100, 10), (60, 200), (127, 255). Top row is the last point.
  const Texture texture = PositionMap(Points{{100, 10}, {60, 200}, {127, 255}});
  Texture mirrored = texture;
  // Each of the three rows is reversed across its 64 columns, so column 0 now holds what column 63
  // held. The reader stops at the very first pixel.
  for (int row = 0; row < 3; ++row) std::reverse(mirrored.Pixels.begin() + row * 64, mirrored.Pixels.begin() + row * 64 + 64);
  const Rgb at37 = texture.At(37, 1);
  // Only blue changes at (37, 1); the message must print the pixel as read, then the value
  // expected there.
  const Rgb plusBlue{at37.R, at37.G, static_cast<uint8_t>(at37.B + 1)};
  // The refusals test pixel content first and then the shape: width exactly 64, from 1 to 64 rows,
  // and exactly 64 × height pixels, which is why 191 pixels for 3 rows is refused.
  const RefusalCase cases[] = {
      {"blue off by one", 64, 3, WithPixel(texture, 37, 1, plusBlue).Pixels,
       "not a position map: pixel (37, 1) is " + std::to_string(at37.R) + ", " + std::to_string(at37.G) + ", " +
           std::to_string(at37.B + 1) + ", expected " + std::to_string(at37.R) + ", " + std::to_string(at37.G) + ", " +
           std::to_string(at37.B)},
      {"axis green off by one", 64, 3, WithPixel(texture, 0, 2, {228, 129, 10}).Pixels,
       "not a position map: pixel (0, 2) is 228, 129, 10, expected 228, 128, 10"},
      {"axis red below 128", 64, 3, WithPixel(texture, 0, 0, {127, 128, 255}).Pixels,
       "not a position map: pixel (0, 0) is 127, 128, 255, expected 128, 128, 255"},
      {"black", 64, 3, std::vector<Rgb>(192), "not a position map: pixel (0, 0) is 0, 0, 0, expected 128, 128, 0"},
      {"mirrored columns", 64, 3, mirrored.Pixels, "not a position map: pixel (0, 0) is 254, 116, 255, expected 254, 128, 255"},
      {"65 columns", 65, 3, std::vector<Rgb>(195), "not a position map: 65 pixels wide, expected 64"},
      {"63 columns", 63, 3, std::vector<Rgb>(189), "not a position map: 63 pixels wide, expected 64"},
      {"65 rows", 64, 65, std::vector<Rgb>(64 * 65), "not a position map: 65 rows, expected 1 to 64"},
      {"no rows", 64, 0, {}, "not a position map: 0 rows, expected 1 to 64"},
      {"short pixel data", 64, 3, std::vector<Rgb>(191), "not a position map: the pixel data does not fill 64 x 3"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const PositionMapResult result = ProfileFromPositionMap(c.Width, c.Height, c.Pixels);
    // Every case must fail, with no points returned and the exact message.
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(*result.Error, c.Expected);
    EXPECT_TRUE(result.Points.empty());
  }
}

TEST(PositionMapReaderTest, AnyAxisRedOffByOneIsCaughtInTheOtherColumns) {
  // Column 0 then encodes a neighbouring X consistently; only the other 63 columns can tell.
  for (int x = 0; x <= 127; ++x)
    for (int delta : {-1, 1}) {
      // Shifts that would leave 0 to 127 are skipped, for example X 0 with delta -1, which leaves
      // 254 changed maps.
      if (x + delta < 0 || x + delta > 127) continue;
      const Texture texture = PositionMap(Points{{static_cast<int16_t>(x), 40}, {5, 6}});
      // Row 1 gets a column-0 pixel built from X + delta, with green 128 and blue 40, the point's
      // Y.
      const Texture changed = WithPixel(texture, 0, 1, {static_cast<uint8_t>(128 + x + delta), 128, 40});
      EXPECT_FALSE(Read(changed).Ok()) << "X " << x << " read as " << x + delta;
    }
}

}  // namespace
}  // namespace korvel
