#include "platform/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/row_deflate.h"

namespace curvix {

namespace {

constexpr int kMaxPalette = 256;
// Compressed data is cut into IDAT chunks of at most this many bytes.
constexpr std::size_t kChunkBytes = 1 << 20;

constexpr std::uint32_t kColourMask = 0x00ffffff;

// The colours of an image in the order they first appear, up to kMaxPalette, found through an
// open-addressed hash table (no key is ever removed; an empty slot holds kEmpty, which no masked
// colour equals).
class Palette {
 public:
  Palette() { slots_.fill(Slot{kEmpty, 0}); }

  int size() const { return count_; }
  std::uint32_t colour(int i) const { return colours_[i]; }

  // The index of the colour, added when new; -1 when the palette is full and the colour new.
  int indexOf(std::uint32_t colour) {
    std::size_t i = hash(colour);
    while (true) {
      Slot& slot = slots_[i];
      if (slot.colour == colour) return slot.index;
      if (slot.colour == kEmpty) {
        if (count_ == kMaxPalette) return -1;
        slot = Slot{colour, std::uint8_t(count_)};
        colours_[count_] = colour;
        return count_++;
      }
      i = (i + 1) & (kSlots - 1);
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffff;
  static constexpr std::size_t kSlots = 1024;  // a power of two, four times the palette
  struct Slot {
    std::uint32_t colour;
    std::uint8_t index;
  };
  static std::size_t hash(std::uint32_t colour) {
    return (colour * 2654435761u) >> 22;  // the top 10 bits of Knuth's multiplicative hash
  }

  std::array<Slot, kSlots> slots_;
  std::array<std::uint32_t, kMaxPalette> colours_{};
  int count_ = 0;
};

// Fills `palette` with the image's colours; false when there are more than kMaxPalette. Runs of
// one colour, the common case, cost one comparison a pixel.
bool collectColours(const PngImage& image, Palette& palette) {
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = image.pixels + y * image.stride;
    std::uint32_t last = kColourMask + 1;  // no colour
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t colour = row[x] & kColourMask;
      if (colour == last) continue;
      if (palette.indexOf(colour) < 0) return false;
      last = colour;
    }
  }
  return true;
}

void putBigEndian(std::string& out, std::uint32_t v) {
  const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(bytes, 4);
}

void putChunk(std::string& out, const char type[4], const unsigned char* data, std::size_t size) {
  putBigEndian(out, std::uint32_t(size));
  const std::size_t start = out.size();
  out.append(type, 4);
  if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), uInt(size + 4));
  putBigEndian(out, std::uint32_t(crc));
}

constexpr unsigned char kFilterNone = 0;

// Palette rows: indices packed from the high bits of each byte.
void compressPaletteRows(const PngImage& image, Palette& palette, int depth, std::size_t rowBytes,
                         RowDeflater& zip) {
  const int perByte = 8 / depth;
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = image.pixels + y * image.stride;
    unsigned char* line = zip.nextRow();
    line[0] = kFilterNone;
    std::fill(line + 1, line + 1 + rowBytes, 0);
    std::uint32_t last = kColourMask + 1;
    int index = 0;
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t colour = row[x] & kColourMask;
      if (colour != last) {
        index = palette.indexOf(colour);
        last = colour;
      }
      line[1 + x / perByte] |= (unsigned char)(index << (8 - depth * (x % perByte + 1)));
    }
    zip.addRow();
  }
}

void compressRgbRows(const PngImage& image, RowDeflater& zip) {
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = image.pixels + y * image.stride;
    unsigned char* line = zip.nextRow();
    line[0] = kFilterNone;
    unsigned char* out = line + 1;
    const int width = image.width;  // not read again after each store through `out`
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Four bytes a pixel, R G B and a zero that the next pixel overwrites.
      for (; x + 1 < width; ++x, out += 3) {
        const std::uint32_t bytes = __builtin_bswap32(row[x] << 8);
        std::memcpy(out, &bytes, 4);
      }
    }
    for (; x < width; ++x, out += 3) {
      out[0] = (unsigned char)(row[x] >> 16);
      out[1] = (unsigned char)(row[x] >> 8);
      out[2] = (unsigned char)row[x];
    }
    zip.addRow();
  }
}

}  // namespace

void encodePng(const PngImage& image, std::string& out) {
  Palette palette;
  const bool indexed = collectColours(image, palette);
  int depth = 8;
  if (indexed) {
    depth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
  }

  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  out.append(kSignature, 8);
  unsigned char header[13] = {};
  for (int i = 0; i < 4; ++i) {
    header[i] = (unsigned char)(std::uint32_t(image.width) >> (24 - 8 * i));
    header[4 + i] = (unsigned char)(std::uint32_t(image.height) >> (24 - 8 * i));
  }
  header[8] = (unsigned char)depth;
  header[9] = indexed ? 3 : 2;  // colour type: palette, or RGB
  putChunk(out, "IHDR", header, sizeof header);
  if (indexed) {
    std::vector<unsigned char> entries;
    for (int i = 0; i < palette.size(); ++i) {
      const std::uint32_t c = palette.colour(i);
      entries.insert(entries.end(),
                     {(unsigned char)(c >> 16), (unsigned char)(c >> 8), (unsigned char)c});
    }
    putChunk(out, "PLTE", entries.data(), entries.size());
  }
  if (image.dotsPerMeterX > 0 && image.dotsPerMeterY > 0) {
    unsigned char physical[9] = {};
    for (int i = 0; i < 4; ++i) {
      physical[i] = (unsigned char)(std::uint32_t(image.dotsPerMeterX) >> (24 - 8 * i));
      physical[4 + i] = (unsigned char)(std::uint32_t(image.dotsPerMeterY) >> (24 - 8 * i));
    }
    physical[8] = 1;  // the unit is the metre
    putChunk(out, "pHYs", physical, sizeof physical);
  }

  // Filter None on every row: the compressor itself finds pixels like their neighbours.
  std::vector<unsigned char> data;
  const std::size_t rowBytes =
      indexed ? (std::size_t(image.width) * depth + 7) / 8 : std::size_t(image.width) * 3;
  RowDeflater zip(1 + rowBytes, indexed ? 1 : 3, data);
  if (indexed) {
    compressPaletteRows(image, palette, depth, rowBytes, zip);
  } else {
    compressRgbRows(image, zip);
  }
  zip.finish();
  for (std::size_t at = 0; at < data.size(); at += kChunkBytes) {
    putChunk(out, "IDAT", data.data() + at, std::min(kChunkBytes, data.size() - at));
  }
  putChunk(out, "IEND", nullptr, 0);
}

}  // namespace curvix
