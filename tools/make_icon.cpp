// make_icon: writes Keyfox's icon (platform/app_icon.h) at build time.
//
//   make_icon png SIZE ICON.png    the icon in SIZE x SIZE pixels, as an RGBA PNG
//   make_icon svg ICON.svg         the scalable icon
//   make_icon sheet SHEET.png      the 16, 32 and 256 pixel icons side by side on a light
//                                  ground, the small ones also enlarged, to look at them

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app_icon.h"

namespace {

// Parses the whole of text as a decimal int, so "32px", an empty string, a leading plus or a value
// beyond int's range throws instead of being partly read.
int ToInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    throw std::runtime_error("not a number: " + std::string(text));
  }
  return value;
}

// An RGBA picture, four bytes a pixel, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Each pixel from DrawAppIcon is read as alpha in bits 24 to 31, then red, green and blue, and
// reordered to R, G, B, A bytes: 0x80FF0000 becomes FF 00 00 80, a half-covered red.
Image IconImage(int size) {
  Image image{size, size, {}};
  for (const std::uint32_t pixel : keyfox::DrawAppIcon(size)) {
    image.rgba.insert(
        image.rgba.end(),
        {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
         static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)});
  }
  return image;
}

// Draws `icon` enlarged `times` times (each pixel a square) at x, y over the opaque sheet.
void Paste(Image& sheet, const Image& icon, int x, int y, int times) {
  // Target pixel (row, column) takes source pixel (row / times, column / times), so with times 8
  // source pixel 0,0 fills the 8x8 block from 0,0 to 7,7; the caller must place the enlarged icon
  // wholly inside the sheet.
  for (int row = 0; row < icon.height * times; ++row) {
    for (int column = 0; column < icon.width * times; ++column) {
      const std::uint8_t* from =
          &icon.rgba[(static_cast<std::size_t>(row / times) * icon.width + column / times) * 4];
      std::uint8_t* to =
          &sheet.rgba[(static_cast<std::size_t>(y + row) * sheet.width + x + column) * 4];
      // Only the three colour bytes are blended, by the icon's alpha: red 255 at alpha 128 over
      // 0xEE gives (255*128 + 238*127) / 255 = 246.
      for (int c = 0; c < 3; ++c)
        to[c] = static_cast<std::uint8_t>((from[c] * from[3] + to[c] * (255 - from[3])) / 255);
    }
  }
}

Image Sheet() {
  constexpr int kMargin = 16;
  const Image small = IconImage(16);
  const Image middle = IconImage(32);
  const Image large = IconImage(256);
  // Five pictures side by side: 16, 32, 16 at 8x (128), 32 at 4x (128) and 256, with a margin
  // before, between and after them, 560 + 96 = 656 wide; the tallest is 256, so 288 high.
  Image sheet{kMargin * 6 + 16 + 32 + 128 + 128 + 256, 256 + 2 * kMargin, {}};
  // Every byte starts at 0xEE, the light ground that Paste blends the icons over.
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0xEE);
  // x moves on by each picture's drawn width plus a margin, so the pictures start at 16, 48, 96,
  // 240 and 384, and the last ends 16 short of 656.
  int x = kMargin;
  Paste(sheet, small, x, kMargin, 1);
  x += 16 + kMargin;
  Paste(sheet, middle, x, kMargin, 1);
  x += 32 + kMargin;
  Paste(sheet, small, x, kMargin, 8);
  x += 128 + kMargin;
  Paste(sheet, middle, x, kMargin, 4);
  x += 128 + kMargin;
  Paste(sheet, large, x, kMargin, 1);
  return sheet;
}

// Most significant byte first, as PNG stores its numbers: 256 becomes 00 00 01 00.
void AppendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk is its data length, four type letters, the data and a CRC-32; typeAt marks where the
// type begins because the CRC covers type and data but not the length.
void AppendChunk(std::vector<std::uint8_t>& png, std::string_view type,
                 const std::vector<std::uint8_t>& data) {
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  const auto crc = crc32(0, &png[typeAt], static_cast<uInt>(png.size() - typeAt));
  AppendBigEndian(png, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  const std::vector<std::uint8_t>& rgba = image.rgba;
  std::vector<std::uint8_t> header;
  // Width, height and the five bytes below make the 13-byte IHDR data.
  AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(),
                {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, no filter, no interlace
  // Each row starts with its filter type, 0: none.
  std::vector<std::uint8_t> rows;
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  for (int row = 0; row < image.height; ++row) {
    // Each scanline gets its filter byte in front, so a 16-pixel icon packs 16 rows of 1 + 64
    // bytes.
    rows.push_back(0);
    rows.insert(rows.end(), rgba.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                rgba.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
  }
  // compressBound is the most compress2 can need; packedSize then holds the real length, which
  // packed is cut to after the zlib stream is written.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the icon");
  }
  packed.resize(packedSize);
  // The eight-byte PNG signature, then IHDR first, the image data, and IEND last with no data.
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that cannot be opened leaves the stream failed, so this check reports it as well as a
  // failed write.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void WritePng(const std::string& path, const Image& image) {
  const auto png = EncodePng(image);
  Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace

// Exits 0 when the file is written, 1 when anything throws, 2 on a usage error.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    // Arguments are matched by count and first word; any other shape, an extra argument included,
    // goes to the usage message.
    if (arguments.size() == 3 && arguments[0] == "png") {
      const int size = ToInt(arguments[1]);
      if (size <= 0 || size > 1024) throw std::runtime_error("the size must be 1 to 1024 pixels");
      WritePng(arguments[2], IconImage(size));
    } else if (arguments.size() == 2 && arguments[0] == "svg") {
      Write(arguments[1], keyfox::AppIconSvg());
    } else if (arguments.size() == 2 && arguments[0] == "sheet") {
      WritePng(arguments[1], Sheet());
    } else {
      std::cerr << "usage: make_icon png SIZE ICON.png | svg ICON.svg | sheet SHEET.png\n";
      return 2;
    }
  } catch (const std::exception& error) {
    std::cerr << "make_icon: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
