#include "platform/row_deflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>

namespace curvix {

#endif

namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;

constexpr std::uint32_t reversed(std::uint32_t code, int count) {
  std::uint32_t out = 0;
  for (int i = 0; i < count; ++i) out |= ((code >> i) & 1u) << (count - 1 - i);
  return out;
}

// The fixed Huffman code of a literal/length symbol (RFC 1951, 3.2.6), bits reversed so that they
// can be written from the low end.
struct Code {
  std::uint32_t bits;
  int count;
};
constexpr Code fixedCode(int symbol) {
  if (symbol < 144) return Code{reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return Code{reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return Code{reversed(symbol - 256, 7), 7};
  return Code{reversed(0xc0 + symbol - 280, 8), 8};
}

// Lengths 3..258 and distances 1..32768 as symbol, extra bits and their value (RFC 1951, 3.2.5).
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Every literal and every match length as the bits to write: the code, then the extra bits.
struct Tables {
  std::array<Code, 256> literal{};
  std::array<Code, kMaxMatch + 1> length{};
  Code end{};
  constexpr Tables() {
    for (int i = 0; i < 256; ++i) literal[i] = fixedCode(i);
    end = fixedCode(256);
    for (int i = 0; i < 29; ++i) {
      const int last = i == 28 ? 258 : (i == 27 ? 257 : kLengthBase[i + 1] - 1);
      for (int n = kLengthBase[i]; n <= last; ++n) {
        const Code code = fixedCode(257 + i);
        length[n] = Code{code.bits | std::uint32_t(n - kLengthBase[i]) << code.count,
                         code.count + kLengthExtra[i]};
      }
    }
  }
};
constexpr Tables kTables;

Code distanceCode(int distance) {
  int i = 29;
  while (kDistanceBase[i] > distance) --i;
  return Code{reversed(i, 5) | std::uint32_t(distance - kDistanceBase[i]) << 5,
              5 + kDistanceExtra[i]};
}

// How many bytes from a and b agree, up to `limit`; eight at a time.
std::size_t matchLength(const unsigned char* a, const unsigned char* b, std::size_t limit) {
  std::size_t n = 0;
  while (n + 8 <= limit) {
    std::uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + std::size_t(__builtin_ctzll(x ^ y) / 8);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

// Adler-32 (RFC 1950, 8.2). The sums are taken modulo 65521 every kAdlerBlock bytes, the most
// that cannot overflow 32 bits. With SSE2 sixteen bytes go at a time: the byte sum from SADBW,
// and the sum weighted by each byte's distance from the block's end from two PMADDWD.
std::uint32_t adler32Of(std::uint32_t adler, const unsigned char* bytes, std::size_t size) {
  constexpr std::uint32_t kBase = 65521;
  constexpr std::size_t kAdlerBlock = 5552;
  std::uint64_t a = adler & 0xffff, b = adler >> 16;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (size >= 16) {
    std::size_t vectors = std::min(size, kAdlerBlock) / 16;
    size -= vectors * 16;
    b += a * 16 * vectors;
    __m128i sums = zero, sumsBefore = zero, weighted = zero;
    for (; vectors > 0; --vectors, bytes += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
      sumsBefore = _mm_add_epi32(sumsBefore, sums);
      sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), firstWeights));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), lastWeights));
    }
    alignas(16) std::uint32_t lanes[3][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sums);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), sumsBefore);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
    for (int i = 0; i < 4; ++i) {
      a += lanes[0][i];
      b += 16 * std::uint64_t(lanes[1][i]) + lanes[2][i];
    }
    a %= kBase;
    b %= kBase;
  }
#endif
  while (size > 0) {
    const std::size_t n = std::min(size, kAdlerBlock);
    for (std::size_t i = 0; i < n; ++i) {
      a += bytes[i];
      b += a;
    }
    bytes += n;
    size -= n;
    a %= kBase;
    b %= kBase;
  }
  return std::uint32_t(b << 16 | a);
}

RowDeflater::RowDeflater(std::size_t rowBytes, std::size_t pixelBytes,
                         std::vector<unsigned char>& out)
    : rowBytes_(rowBytes),
      pixelBytes_(pixelBytes),
      upAllowed_(rowBytes <= kWindow),
      current_(rowBytes),
      previous_(rowBytes),
      out_(out),
      adler_(1) {
  const Code up = distanceCode(int(std::min(rowBytes, kWindow))),
             left = distanceCode(int(pixelBytes));
  upBits_ = up.bits;
  upCount_ = up.count;
  leftBits_ = left.bits;
  leftCount_ = left.count;
  // zlib header: deflate with a 32 KiB window, the fastest level, no dictionary.
  out_.push_back(0x78);
  out_.push_back(0x01);
  put(1 | 1 << 1, 3);  // the final block, of fixed codes
}

void RowDeflater::put(std::uint32_t bits, int count) {
  bits_ |= std::uint64_t(bits) << bitCount_;
  bitCount_ += count;
  if (bitCount_ >= 32) {
    const unsigned char bytes[4] = {(unsigned char)bits_, (unsigned char)(bits_ >> 8),
                                    (unsigned char)(bits_ >> 16), (unsigned char)(bits_ >> 24)};
    out_.insert(out_.end(), bytes, bytes + 4);
    bits_ >>= 32;
    bitCount_ -= 32;
  }
}

void RowDeflater::putLiteral(unsigned char byte) {
  put(kTables.literal[byte].bits, kTables.literal[byte].count);
}

void RowDeflater::putMatch(std::size_t length, std::uint32_t distanceBits, int distanceCount) {
  const Code& code = kTables.length[length];
  put(code.bits | distanceBits << code.count, code.count + distanceCount);
}

// Greedy: at each byte the longer of the run from the pixel on the left and the run from the row
// above, if it is at least three bytes; else a literal.
void RowDeflater::addRow() {
  const unsigned char* row = current_.data();
  const unsigned char* above = previous_.data();
  const bool up = haveRow_ && upAllowed_;
  std::size_t i = 0;
  while (i < rowBytes_) {
    const std::size_t limit = std::min(kMaxMatch, rowBytes_ - i);
    const std::size_t upLength = up ? matchLength(row + i, above + i, limit) : 0;
    std::size_t leftLength = 0;
    if (upLength < limit && i >= pixelBytes_) {
      leftLength = matchLength(row + i, row + i - pixelBytes_, limit);
    }
    if (upLength >= kMinMatch && upLength >= leftLength) {
      putMatch(upLength, upBits_, upCount_);
      i += upLength;
    } else if (leftLength >= kMinMatch) {
      putMatch(leftLength, leftBits_, leftCount_);
      i += leftLength;
    } else {
      putLiteral(row[i]);
      ++i;
    }
  }
  adler_ = adler32Of(adler_, row, rowBytes_);
  current_.swap(previous_);
  haveRow_ = true;
}

void RowDeflater::finish() {
  put(kTables.end.bits, kTables.end.count);
  while (bitCount_ > 0) {
    out_.push_back((unsigned char)bits_);
    bits_ >>= 8;
    bitCount_ -= 8;
  }
  bitCount_ = 0;
  bits_ = 0;
  for (int shift = 24; shift >= 0; shift -= 8) out_.push_back((unsigned char)(adler_ >> shift));
}

}  // namespace curvix
