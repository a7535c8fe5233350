// A zlib stream of image rows, made for speed on plots rather than for size. A plot is mostly
// pixels like the one to their left or the one above, so the only matches looked for are at those
// two distances, and everything goes into one block of the fixed Huffman codes: one pass over the
// bytes, a few operations for each run and each literal, no tables to build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace curvix {

// The Adler-32 sum of the bytes, continuing from `adler` (1 for none yet).
std::uint32_t adler32Of(std::uint32_t adler, const unsigned char* bytes, std::size_t size);

class RowDeflater {
 public:
  // Rows of `rowBytes` bytes each; `pixelBytes` back is the same byte of the pixel on the left.
  // The stream is appended to `out`.
  RowDeflater(std::size_t rowBytes, std::size_t pixelBytes, std::vector<unsigned char>& out);

  // The buffer for the next row: fill its rowBytes bytes, then call addRow.
  unsigned char* nextRow() { return current_.data(); }
  void addRow();
  // Ends the stream: the end-of-block code, the last bits and the Adler-32 sum.
  void finish();

 private:
  void put(std::uint32_t bits, int count);
  void putLiteral(unsigned char byte);
  // The length's code and extra bits, then the distance's, in one write (at most 31 bits).
  void putMatch(std::size_t length, std::uint32_t distanceBits, int distanceCount);

  std::size_t rowBytes_;
  std::size_t pixelBytes_;
  bool upAllowed_;  // the row above is within the window of 32768 bytes
  bool haveRow_ = false;
  std::vector<unsigned char> current_, previous_;
  std::vector<unsigned char>& out_;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
  std::uint32_t adler_;
  // The codes of the two distances, with their extra bits.
  std::uint32_t upBits_, leftBits_;
  int upCount_, leftCount_;
};

}  // namespace curvix
