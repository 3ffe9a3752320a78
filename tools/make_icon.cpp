// make_icon: cuts the program's icon out of a screen picture, at build time.
//
//   make_icon SCREEN.ppm ICON.png SIZE X Y WIDTH HEIGHT
//
// Takes the rectangle X, Y, WIDTH, HEIGHT (pixels of the binary PPM, as keyfox-sim's
// "image" writes it) and scales it into a SIZE x SIZE RGBA PNG, centred, the rest left
// transparent. The picture is shown on a 4:3 screen whatever its pixel count, as the
// desktop window shows it, so its pixels are taller than wide and the icon keeps that
// shape. Each icon pixel is the mean of a grid of samples of the area it covers, so the
// thin strokes of the title fade rather than vanish when scaled down.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row by row, three bytes a pixel
};

struct Rect {
  int x, y, width, height;
};

constexpr int kSamplesPerAxis = 8;

int ToInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    throw std::runtime_error("not a number: " + std::string(text));
  }
  return value;
}

Picture ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string magic;
  int maximum = 0;
  Picture picture;
  in >> magic >> picture.width >> picture.height >> maximum;
  in.get();  // the one blank after the header
  if (!in || magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) {
    throw std::runtime_error(path + ": not an 8-bit binary PPM");
  }
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  if (!in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()))) {
    throw std::runtime_error(path + ": short pixel data");
  }
  return picture;
}

// The rectangle scaled into a size x size RGBA square, centred and transparent around it.
std::vector<std::uint8_t> ScaleIntoSquare(const Picture& picture, Rect rect, int size) {
  // A 4:3 screen: the height a pixel is shown at, in widths of a pixel.
  const double pixelHeight = picture.width * 3.0 / 4.0 / picture.height;
  const double shownWidth = rect.width;
  const double shownHeight = rect.height * pixelHeight;
  const double scale = size / std::max(shownWidth, shownHeight);
  const int outWidth = std::max(1, static_cast<int>(shownWidth * scale + 0.5));
  const int outHeight = std::max(1, static_cast<int>(shownHeight * scale + 0.5));
  const int left = (size - outWidth) / 2;
  const int top = (size - outHeight) / 2;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  for (int row = 0; row < outHeight; ++row) {
    for (int column = 0; column < outWidth; ++column) {
      std::array<int, 3> sum{};
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          const double u = (column + (sx + 0.5) / kSamplesPerAxis) / outWidth;
          const double v = (row + (sy + 0.5) / kSamplesPerAxis) / outHeight;
          const int x = std::clamp(rect.x + static_cast<int>(u * rect.width), 0, picture.width - 1);
          const int y = std::clamp(rect.y + static_cast<int>(v * rect.height), 0, picture.height - 1);
          const std::uint8_t* pixel = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
          for (int channel = 0; channel < 3; ++channel) sum[channel] += pixel[channel];
        }
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(top + row) * size + left + column) * 4];
      constexpr int kSamples = kSamplesPerAxis * kSamplesPerAxis;
      for (int channel = 0; channel < 3; ++channel) {
        out[channel] = static_cast<std::uint8_t>((sum[channel] + kSamples / 2) / kSamples);
      }
      out[3] = 255;
    }
  }
  return rgba;
}

void AppendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& png, std::string_view type, const std::vector<std::uint8_t>& data) {
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  const auto crc = crc32(0, &png[typeAt], static_cast<uInt>(png.size() - typeAt));
  AppendBigEndian(png, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int size) {
  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(size));
  AppendBigEndian(header, static_cast<std::uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, no filter, no interlace
  // Each row starts with its filter type, 0: none.
  std::vector<std::uint8_t> rows;
  const std::size_t rowBytes = static_cast<std::size_t>(size) * 4;
  for (int row = 0; row < size; ++row) {
    rows.push_back(0);
    rows.insert(rows.end(), rgba.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                rgba.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the icon");
  }
  packed.resize(packedSize);
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::cerr << "usage: make_icon SCREEN.ppm ICON.png SIZE X Y WIDTH HEIGHT\n";
    return 2;
  }
  try {
    const Picture picture = ReadPpm(argv[1]);
    const int size = ToInt(argv[3]);
    const Rect rect{ToInt(argv[4]), ToInt(argv[5]), ToInt(argv[6]), ToInt(argv[7])};
    if (size <= 0 || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > picture.width || rect.y + rect.height > picture.height) {
      throw std::runtime_error("the rectangle lies outside the picture, or a size is not positive");
    }
    const auto png = EncodePng(ScaleIntoSquare(picture, rect, size), size);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "make_icon: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
