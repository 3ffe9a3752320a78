#pragma once
// The emulated PC display: an 80x25 text screen of character cells with colours, a
// cursor, line output with the PC's wrap rule, a scrolling band, a 16-entry palette and
// the 640x350 graphics mode in which text is drawn as 8x14 glyphs as well.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace keyfox {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 350;

enum class DisplayMode { kText, kGraphics };

// The PC attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;

  constexpr int Foreground() const { return attr & 0x0F; }
  constexpr int Background() const { return (attr >> 4) & 0x07; }
  constexpr bool Blink() const { return (attr & 0x80) != 0; }
};

constexpr std::uint8_t MakeAttribute(int foreground, int background) {
  // Foregrounds 16-31 are 0-15 blinking.
  const int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

// Palette values are colours of the EGA's 64-colour set (two bits per primary).
inline constexpr std::array<std::uint8_t, 16> kDefaultPalette{0,  1,  2,  3,  4,  5,  20, 7,
                                                              56, 57, 58, 59, 60, 61, 62, 63};

struct CursorShape {
  int start = 7;  // scan lines on the PC's 8-line scale, 1 = top, 8 = bottom
  int stop = 8;
};

struct CursorPosition {
  int row = 1;
  int col = 1;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// A rectangle of cells, 1-based and inclusive on all sides.
struct CellArea {
  int top = 1;
  int left = 1;
  int bottom = kScreenRows;
  int right = kScreenCols;
};

class Screen {
 public:
  Screen();

  // --- line output ---
  void Locate(int row, int col);
  void Color(int foreground);
  void Color(int foreground, int background);
  // Prints at the cursor: a text that does not fit the rest of the row starts on the
  // next row (unless the cursor is at column 1); longer texts continue on later rows.
  void Print(std::string_view text);
  void NewLine();
  void PrintLine(std::string_view text) {
    Print(text);
    NewLine();
  }
  // Clears the scrolling band (the whole screen when none is set) in the current
  // colours and puts the cursor at its first row, column 1.
  void Cls();
  void SetScrollRegion(int top, int bottom);
  void ClearScrollRegion();

  // --- cell output ---
  // Writes straight into the cells, as the text windows do: the line output's position
  // and colours stay as they are, and so does the displayed cursor. Cells outside the
  // screen are left out. In the graphics mode each cell is drawn as an 8x14 glyph in the
  // attribute's foreground on its background.
  void PutCell(int row, int col, Cell cell);
  // The text from the cell on, along the row; what passes column 80 is cut off.
  void PutText(int row, int col, std::string_view text, std::uint8_t attr);
  void FillCells(CellArea area, Cell cell);
  // Moves the area's rows up (down) by the number of lines; the rows that come free are
  // blanks in the attribute. Moving by the area's height or more blanks it all.
  void ScrollCellsUp(CellArea area, int lines, std::uint8_t attr);
  void ScrollCellsDown(CellArea area, int lines, std::uint8_t attr);

  // --- cursor ---
  // The line output's position. Line output moves the displayed cursor along with it.
  int CursorRow() const { return row_; }
  // Column 1..80 (after text that filled the row to column 80 it reads 80).
  int CursorCol() const { return col_ > kScreenCols ? kScreenCols : col_; }
  // Places the displayed cursor alone, leaving the line output where it is (the text
  // windows keep a cursor of their own and show it this way).
  void PlaceCursor(int row, int col);
  // The cursor as the display shows it: its position, visibility and shape.
  CursorPosition DisplayedCursor() const { return shown_; }
  void SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    Touch();
  }
  void SetCursorShape(int start, int stop);
  bool CursorVisible() const { return cursorVisible_; }
  CursorShape Shape() const { return shape_; }

  // --- mode and palette ---
  // Switching to the other mode clears everything; the same mode changes nothing.
  void SetMode(DisplayMode mode);
  DisplayMode Mode() const { return mode_; }
  void ResetPalette();
  void SetPalette(int entry, int value);
  const std::array<std::uint8_t, 16>& Palette() const { return palette_; }

  // --- reading back ---
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  int CurrentForeground() const { return foreground_; }
  int CurrentBackground() const { return background_; }
  int ScrollTop() const { return top_; }
  int ScrollBottom() const { return bottom_; }

  // --- graphics surface (palette indexes, row-major 640x350) ---
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Points off the surface are left alone and read as colour 0. Only the low four bits
  // of a colour are kept, one per colour plane. Writing through SetPixel is the only way
  // to change the surface from outside, so every change reaches the version.
  void SetPixel(int x, int y, int colour);
  int PixelAt(int x, int y) const { return OnSurface(x, y) ? pixels_[PixelIndex(x, y)] : 0; }
  static constexpr bool OnSurface(int x, int y) {
    return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight;
  }

  // Grows by one with every change, so a presenter can tell whether to redraw.
  std::uint64_t Version() const { return version_; }

 private:
  static int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  static std::size_t PixelIndex(int x, int y) {
    return static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x);
  }
  void PutChar(std::uint8_t ch);
  void DrawGlyph(int row, int col, std::uint8_t ch, int foreground, int background);
  void StoreCell(int row, int col, Cell cell);
  // Copies a row's span of cells (and their pixels in the graphics mode) to another row.
  void CopyRowSpan(int fromRow, int toRow, int left, int right);
  // The displayed cursor goes where the line output stands.
  void FollowLineOutput() { shown_ = CursorPosition{row_, CursorCol()}; }
  void ScrollBandUp();
  void ClearRows(int first, int last);
  void Touch() { ++version_; }

  std::vector<Cell> cells_;
  std::vector<std::uint8_t> pixels_;
  std::array<std::uint8_t, 16> palette_ = kDefaultPalette;
  DisplayMode mode_ = DisplayMode::kText;
  int row_ = 1;
  int col_ = 1;  // 81 after text has filled a row: the wrap happens with the next output
  int foreground_ = 7;
  int background_ = 0;
  int top_ = 1;
  int bottom_ = kScreenRows;
  CursorPosition shown_{};
  bool cursorVisible_ = false;
  CursorShape shape_{};
  std::uint64_t version_ = 0;
};

}  // namespace keyfox
