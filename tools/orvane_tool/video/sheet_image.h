// The contact sheet's picture: stills laid out in a grid, each over a label strip, and the
// small fixed font the labels are drawn with (so the sheet does not depend on a font file or
// on OpenGL, and a test can draw the expected label the same way).
//
// Images here are RGBA bytes, top row first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::tool {

inline constexpr int SHEET_LABEL_HEIGHT = 14;  // pixels under each still
inline constexpr int SHEET_GLYPH_SCALE = 2;    // the 3x5 font drawn at 6x10
inline constexpr std::uint8_t SHEET_BACKGROUND = 24;

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width x height x 4, top row first

    RgbaImage() = default;
    RgbaImage(int w, int h, std::uint8_t grey);
};

// Draws `text` (digits, ':', '.', '-', 's', 'b', space; others as blanks) in white with its top
// left corner at (x, y), clipped to the image and to the columns before `right`.
void drawLabel(RgbaImage& image, int x, int y, std::string_view text, int right);

struct SheetLayout {
    int cellWidth, cellHeight;  // one still
    int columns;
    int count;
    int marksHeight = 0;  // pixels of a strip of marks under each label (0: none)
    int width() const { return columns * cellWidth; }
    int rows() const { return (count + columns - 1) / columns; }
    int rowHeight() const { return cellHeight + SHEET_LABEL_HEIGHT + marksHeight; }
    int height() const { return rows() * rowHeight(); }
    int left(int k) const { return (k % columns) * cellWidth; }
    int top(int k) const { return (k / columns) * rowHeight(); }
    int marksTop(int k) const { return top(k) + cellHeight + SHEET_LABEL_HEIGHT; }
};

// Copies a frame as glReadPixels gives it (RGBA, bottom row first) into still k's cell and
// draws its label in the strip below it.
void placeStill(RgbaImage& sheet, const SheetLayout& layout, int k, std::span<const std::uint8_t> glFrame,
                std::string_view label);

// A mark in a still's strip: a vertical line `height` pixels tall from the strip's bottom, at
// `position` (0 the strip's left edge, 1 its right) across the still's width.
struct SheetMark {
    double position;
    std::uint8_t red, green, blue;
    int height;
};

// Draws the marks into still k's strip (layout.marksHeight tall, under its label); marks outside
// 0 to 1 are left out, and later marks are drawn over earlier ones.
void drawMarks(RgbaImage& sheet, const SheetLayout& layout, int k, std::span<const SheetMark> marks);

// Writes the sheet as a PNG file, atomically; false with `error` set on failure.
bool writeSheetPng(const std::string& path, const RgbaImage& sheet, std::string& error);

// The label of a still: "12.5s" or, with a bar:beat, "12.5s 7:1.00".
std::string sheetLabel(double seconds, const std::string& barBeat);

}  // namespace orvane::tool
