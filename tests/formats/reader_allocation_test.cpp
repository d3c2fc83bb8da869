// Readers ask for no more memory than their input justifies: the largest single allocation while a
// crafted header is read, counted by replacing operator new for this program (OpenEXR allocates through
// it too).
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "formats/exr_header.h"
#include "formats/exr_map.h"
#include "formats/texture_image.h"

namespace {

// The largest single request seen since a test last reset it to 0. It is atomic so that
// allocations from any thread can raise it without a data race.
std::atomic<std::size_t> g_largest{0};

void* Allocate(std::size_t size) {
  std::size_t seen = g_largest.load();
  // compare_exchange_weak reloads seen with the current value when it fails, so the loop ends once
  // the store succeeds or another request at least as large is already recorded.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
  // malloc(0) may return null, so a zero-size request is raised to 1 byte to keep operator new's
  // promise of a usable pointer; a real failure throws, as the standard operator new does.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

// These replace the global operators for the whole test program. Every block comes from malloc, so
// every delete form, sized ones included, hands it to free and ignores the size.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace korvel {
namespace {

QByteArray Corpus(const char* name) {
  // KORVEL_EXR_CORPUS is a string literal joined to the file name at compile time. If the open
  // fails, the failure is reported and readAll returns empty bytes.
  QFile file(QStringLiteral(KORVEL_EXR_CORPUS "/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// Two mutated headers of 166 and 175 bytes whose attributes claim 1.6 GB and 1.1 GB.
TEST(ReaderAllocationTest, AnExrHeaderClaimingGigabytesIsRefusedWithoutAskingForThem) {
  // Each file is read twice, from memory and from disk. Both readings must refuse with the same
  // message, and neither may ask for 64 KiB or more in a single allocation.
  for (const char* name : {"attribute_claims_1_6GB", "attribute_claims_1_1GB"}) {
    SCOPED_TRACE(name);
    const QByteArray bytes = Corpus(name);
    ASSERT_LT(bytes.size(), 200);
    g_largest = 0;
    const std::optional<std::string> fromBytes =
        ReadExrMapBytes(std::span(bytes.constData(), static_cast<size_t>(bytes.size())), name, [](const StoredMap&) {});
    ASSERT_TRUE(fromBytes.has_value());
    EXPECT_TRUE(fromBytes->starts_with("the EXR cannot be read: ")) << *fromBytes;
    EXPECT_LT(g_largest.load(), 64u * 1024u) << "bytes asked for at once, reading " << bytes.size();

    g_largest = 0;
    const std::string path = std::string(KORVEL_EXR_CORPUS "/") + name;
    const std::optional<std::string> fromFile = ReadExrMapFile(path.c_str(), [](const StoredMap&) {});
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(*fromFile, *fromBytes);
    EXPECT_LT(g_largest.load(), 64u * 1024u);
  }
}

// Little-endian byte order, so 0x1002 becomes the bytes 02 10 00 00.
std::string Le32(uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}
// Lays out name, NUL, type, NUL, a 4-byte size and the value. The size is passed separately so
// that a case can claim more or fewer bytes than it supplies.
std::string Attribute(const std::string& name, const std::string& type, uint32_t size, const std::string& value) {
  return name + '\0' + type + '\0' + Le32(size) + value;
}
const std::string kMagic("\x76\x2f\x31\x01", 4);

TEST(ReaderAllocationTest, TheHeaderCheckPassesWhatFitsAndRefusesEveryOverclaim) {
  struct Case {
    std::string Name;
    std::string Bytes;
    bool Refused;
  };
  // single and multi differ only by the 0x1000 flag added to the same version field; fits is a
  // 3-byte string whose size matches its value.
  const std::string single = kMagic + Le32(2);
  const std::string multi = kMagic + Le32(2 | 0x1000);
  const std::string fits = Attribute("owner", "string", 3, "abc");
  // A lone NUL closes an attribute list. Text that is not an EXR passes the check and is left for
  // OpenEXR to reject. The size 0xFFFFFFF0 is negative when read as a signed 32-bit value. The
  // worked sizes are 4+4+16 = 24 for the preview, 4+2+4+3 = 13 for the strings, and 18+18+1 = 37
  // for the channel list, whose 20-byte claim falls short.
  const std::vector<Case> cases{
      {"no EXR at all: OpenEXR says so", "not an exr", false},
      {"attributes that fit", single + fits + fits + '\0', false},
      {"a size past the end", single + Attribute("owner", "string", 4, "abc") + '\0', true},
      {"a negative size", single + Attribute("owner", "string", 0xFFFFFFF0u, "") + '\0', true},
      {"ends inside a name", single + "own", true},
      {"ends before the size", single + "owner" + '\0' + "string" + '\0' + "\x03", true},
      {"a name that never ends", single + std::string(300, 'a'), true},
      {"two parts that fit", multi + fits + Attribute("chunkCount", "int", 4, Le32(2)) + '\0' + fits + '\0' + '\0' + std::string(32, '\0'), false},
      // OpenEXR reads a typed value by its type: the walk would lose step with it.
      {"a compression attribute of 58 bytes", single + Attribute("compression", "compression", 58, std::string(58, '\0')) + '\0', true},
      {"a compression attribute of 1 byte", single + Attribute("compression", "compression", 1, std::string(1, '\3')) + '\0', false},
      {"a preview of 2 x 2 pixels", single + Attribute("preview", "preview", 24, Le32(2) + Le32(2) + std::string(16, 'p')) + '\0', false},
      {"a preview claiming 65536 x 65536 pixels", single + Attribute("preview", "preview", 24, Le32(65536) + Le32(65536) + std::string(16, 'p')) + '\0', true},
      {"strings that fit", single + Attribute("names", "stringvector", 13, Le32(2) + "ab" + Le32(3) + "cde") + '\0', false},
      {"a string claiming 1 GB", single + Attribute("names", "stringvector", 8, Le32(1u << 30) + "abcd") + '\0', true},
      {"channels that fill their list", single + Attribute("channels", "chlist", 37, "R" + std::string(17, '\0') + "G" + std::string(17, '\0') + '\0') + '\0', false},
      {"channels running past their list", single + Attribute("channels", "chlist", 20, "R" + std::string(17, '\0') + "G" + std::string(17, '\0') + '\0') + '\0', true},
      {"a chunk table larger than the file", multi + Attribute("chunkCount", "int", 4, Le32(1u << 28)) + '\0' + '\0', true},
      {"a negative chunk count", multi + Attribute("chunkCount", "int", 4, Le32(0x80000000u)) + '\0' + '\0', true},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = ExrHeaderProblem(std::span(c.Bytes.data(), c.Bytes.size()));
    // On a mismatch the message shows the case name and either the reason given or "accepted".
    EXPECT_EQ(problem.has_value(), c.Refused) << c.Name << ": " << problem.value_or("accepted");
    if (problem) {
      EXPECT_TRUE(problem->starts_with("the EXR cannot be read: ")) << c.Name;
    }
  }
}

// Bitwise CRC-32 of the kind PNG chunks carry, starting from all ones and inverting at the end. 0u
// - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is XORed
// in only for odd values.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
// Big-endian, the byte order PNG uses for lengths and CRCs.
std::string Be32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8), static_cast<char>(value)};
}
// The length counts only the data, while the CRC covers the type and the data together.
std::string PngChunk(const std::string& type, const std::string& data) {
  return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

// A whole, valid chunk sequence whose header claims a 4096 x 4096 16-bit map (128 MiB decoded) over an
// empty deflate stream: refused from the header, where the decoder would first allocate the picture.
TEST(ReaderAllocationTest, APngClaimingMorePixelsThanItsBytesHoldIsRefusedFromItsHeader) {
  // The header claims 4096 by 4096; the five bytes after the two sizes complete the header.
  const std::string header = Be32(4096) + Be32(4096) + std::string("\x10\x02\x00\x00\x00", 5);
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
                          PngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + PngChunk("IEND", "");
  // The flag shows that no map was ever handed to the callback.
  bool handedOver = false;
  const std::optional<QString> problem =
      ReadImageMap(QByteArray(png.data(), static_cast<qsizetype>(png.size())), [&](const StoredMap&) { handedOver = true; });
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->toStdString(), "the PNG file is cut short");
  EXPECT_FALSE(handedOver);
}

}  // namespace
}  // namespace korvel
