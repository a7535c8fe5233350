// The row compressor against zlib's own inflate: generated rows of runs, repeats of the row above
// and noise, for both match distances, at the window's limit and past it, must come back byte for
// byte with a valid checksum.
#include "platform/row_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace curvix {

namespace {

// Rows made as a plot makes them: runs of one pixel, stretches copied from the row above,
// a little noise, and now and then a whole row repeated.
std::vector<unsigned char> makeRows(std::size_t rowBytes, std::size_t pixelBytes, int rows,
                                    unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> data(rowBytes * rows);
  for (int r = 0; r < rows; ++r) {
    unsigned char* row = data.data() + r * rowBytes;
    const unsigned char* above = r > 0 ? row - rowBytes : nullptr;
    if (above && random() % 4 == 0) {
      std::copy(above, above + rowBytes, row);
      continue;
    }
    std::size_t i = 0;
    while (i < rowBytes) {
      const std::size_t span = std::min<std::size_t>(rowBytes - i, 1 + random() % 600);
      switch (random() % 4) {
        case 0:  // one pixel repeated
          for (std::size_t k = 0; k < span; ++k)
            row[i + k] = k < pixelBytes ? (unsigned char)random() : row[i + k - pixelBytes];
          break;
        case 1:  // as above
          for (std::size_t k = 0; k < span; ++k)
            row[i + k] = above ? above[i + k] : (unsigned char)(k / 7);
          break;
        case 2:  // noise
          for (std::size_t k = 0; k < span; ++k) row[i + k] = (unsigned char)random();
          break;
        default:  // almost as above: one byte in each few changed
          for (std::size_t k = 0; k < span; ++k)
            row[i + k] = (unsigned char)((above ? above[i + k] : 0) + (k % 5 == 0));
      }
      i += span;
    }
  }
  return data;
}

std::vector<unsigned char> compress(const std::vector<unsigned char>& data, std::size_t rowBytes,
                                    std::size_t pixelBytes) {
  std::vector<unsigned char> out;
  RowDeflater zip(rowBytes, pixelBytes, out);
  for (std::size_t at = 0; at < data.size(); at += rowBytes) {
    std::copy(data.begin() + at, data.begin() + at + rowBytes, zip.nextRow());
    zip.addRow();
  }
  zip.finish();
  return out;
}

void expectRoundTrip(std::size_t rowBytes, std::size_t pixelBytes, int rows, unsigned seed) {
  SCOPED_TRACE("rowBytes " + std::to_string(rowBytes) + " pixelBytes " +
               std::to_string(pixelBytes) + " seed " + std::to_string(seed));
  const std::vector<unsigned char> data = makeRows(rowBytes, pixelBytes, rows, seed);
  const std::vector<unsigned char> packed = compress(data, rowBytes, pixelBytes);
  std::vector<unsigned char> back(data.size() + 1);
  uLongf size = uLongf(back.size());
  ASSERT_EQ(uncompress(back.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
  back.resize(size);
  ASSERT_TRUE(back == data);
}

TEST(RowDeflate, GeneratedRowsInflateToThemselves) {
  unsigned seed = 1;
  for (std::size_t pixelBytes : {1u, 3u}) {
    for (std::size_t rowBytes : {1u, 2u, 3u, 4u, 9u, 258u, 259u, 1921u}) {
      for (int i = 0; i < 8; ++i) expectRoundTrip(rowBytes, pixelBytes, 1 + i * 7, seed++);
    }
  }
}

// The row above is used up to 32768 bytes back, the window's size, and not beyond.
TEST(RowDeflate, RowsAtAndPastTheWindow) {
  expectRoundTrip(32768, 3, 4, 11);
  expectRoundTrip(32769, 3, 4, 12);
  expectRoundTrip(32769, 1, 3, 13);
}

TEST(RowDeflate, FlatImageIsSmall) {
  const std::size_t rowBytes = 1 + 640 * 3;
  std::vector<unsigned char> data(rowBytes * 480, 0xff);
  for (std::size_t at = 0; at < data.size(); at += rowBytes) data[at] = 0;  // filter bytes
  const std::vector<unsigned char> packed = compress(data, rowBytes, 3);
  EXPECT_LT(packed.size(), 480u * 40);
  std::vector<unsigned char> back(data.size());
  uLongf size = uLongf(back.size());
  ASSERT_EQ(uncompress(back.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
  EXPECT_TRUE(back == data);
}

// The checksum against zlib's, on lengths around the vector width and the modulo block, taken
// in one piece and in two.
TEST(RowDeflate, Adler32AsZlibHasIt) {
  std::mt19937 random(5);
  std::vector<unsigned char> bytes(40000);
  for (unsigned char& b : bytes) b = (unsigned char)random();
  std::fill(bytes.begin() + 20000, bytes.end(), 0xff);  // the largest sums
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 255u, 5551u, 5552u, 5553u, 11104u, 40000u}) {
    const std::size_t starts[] = {0, 3, 20000 - std::min<std::size_t>(size, 20000) / 2};
    for (std::size_t start : starts) {
      if (start + size > bytes.size()) continue;
      SCOPED_TRACE(std::to_string(size) + " from " + std::to_string(start));
      const unsigned char* p = bytes.data() + start;
      const auto expected = std::uint32_t(adler32(adler32(0, nullptr, 0), p, uInt(size)));
      EXPECT_EQ(adler32Of(1, p, size), expected);
      const std::size_t half = size / 2 + 1 < size ? size / 2 + 1 : size;
      EXPECT_EQ(adler32Of(adler32Of(1, p, half), p + half, size - half), expected);
    }
  }
}

TEST(RowDeflate, NoRowsAtAll) {
  std::vector<unsigned char> out;
  RowDeflater zip(10, 3, out);
  zip.finish();
  std::vector<unsigned char> back(4);
  uLongf size = uLongf(back.size());
  ASSERT_EQ(uncompress(back.data(), &size, out.data(), uLong(out.size())), Z_OK);
  EXPECT_EQ(size, 0u);
}

}  // namespace

}  // namespace curvix
