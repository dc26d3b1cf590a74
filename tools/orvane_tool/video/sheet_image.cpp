/*
 * Builds contact sheets in memory. placeStill copies a bottom-row-first GL frame into its grid
 * cell with the rows flipped and labels it using drawLabel's built-in 3x5 font. drawMarks colours
 * one-pixel columns in the strip under the label. writeSheetPng turns the finished top-row-first
 * sheet back into bottom-row-first rows for the GL frame PNG writer. sheetLabel formats the text a
 * label shows.
 */
#include "orvane_tool/video/sheet_image.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "orvane_tool/video/video_encoder.h"

namespace orvane::tool {
namespace {

// 3x5 glyphs, one string of 15 cells per character, rows top first; '#' is lit.
struct Glyph {
    char c;
    const char* cells;
};
constexpr std::array<Glyph, 16> kGlyphs{{
    {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"}, {'3', "###..####..####"},
    {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#..#..#..#"},
    {'8', "####.#####.####"}, {'9', "####.####..####"}, {':', "....#.....#...."}, {'.', ".............#."},
    {'-', "......###......"}, {'s', ".###...#...###."}, {'b', "#..#..####.####"}, {' ', "..............."},
}};

// A character missing from the table gets the last glyph, the blank space.
const char* cellsOf(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return g.cells;
    return kGlyphs.back().cells;
}

}  // namespace

RgbaImage::RgbaImage(int w, int h, std::uint8_t grey) : width(w), height(h) {
    // The size is multiplied as size_t, so a large sheet does not overflow int; every byte starts
    // at the grey value.
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, grey);
    // Only every fourth byte (alpha) is set to opaque, so drawn marks and labels, which leave
    // alpha alone, stay opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

void drawLabel(RgbaImage& image, int x, int y, std::string_view text, int right) {
    right = std::min(right, image.width);
    constexpr int s = SHEET_GLYPH_SCALE;
    for (const char c : text) {
        const char* cells = cellsOf(c);
        // Each font cell becomes an s by s block: with s = 2, pixel (cx 5, cy 7) reads cell row 3,
        // column 2, which is index 11 of the 15.
        for (int cy = 0; cy < 5 * s; ++cy) {
            const int py = y + cy;
            if (py < 0 || py >= image.height) continue;
            std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(py) * image.width * 4;
            for (int cx = 0; cx < 3 * s; ++cx) {
                const int px = x + cx;
                if (px < 0 || px >= right || cells[(cy / s) * 3 + cx / s] != '#') continue;
                std::memset(row + static_cast<std::size_t>(px) * 4, 255, 4);
            }
        }
        x += 4 * s;  // 3 columns and a gap
    }
}

void placeStill(RgbaImage& sheet, const SheetLayout& layout, int k, std::span<const std::uint8_t> glFrame,
                std::string_view label) {
    const int left = layout.left(k), top = layout.top(k);
    const std::size_t rowBytes = static_cast<std::size_t>(layout.cellWidth) * 4;
    for (int y = 0; y < layout.cellHeight; ++y) {
        // Row y of the cell reads source row cellHeight - 1 - y, which turns the bottom-up GL rows
        // top-down: y = 0 takes the frame's last row.
        const std::uint8_t* source = glFrame.data() + static_cast<std::size_t>(layout.cellHeight - 1 - y) * rowBytes;
        std::uint8_t* target =
            sheet.pixels.data() + (static_cast<std::size_t>(top + y) * sheet.width + left) * 4;
        std::memcpy(target, source, rowBytes);
    }
    // The label is centred in the strip, (14 - 5*2) / 2 = 2 pixels below the still and 3 in from
    // its left. It is clipped at the cell's right edge so a long label never spills into the next
    // still.
    drawLabel(sheet, left + 3, top + layout.cellHeight + (SHEET_LABEL_HEIGHT - 5 * SHEET_GLYPH_SCALE) / 2, label,
              left + layout.cellWidth);
}

void drawMarks(RgbaImage& sheet, const SheetLayout& layout, int k, std::span<const SheetMark> marks) {
    const int left = layout.left(k), bottom = layout.marksTop(k) + layout.marksHeight;
    for (const SheetMark& mark : marks) {
        // The negated test also drops a NaN position, which fails both comparisons.
        if (!(mark.position >= 0.0 && mark.position <= 1.0)) continue;
        // Position 1.0 would land one column past the cell, so it is clamped to the last column.
        // With cellWidth 320, position 0.5 gives column 160.
        const int x = left + std::min(layout.cellWidth - 1, static_cast<int>(mark.position * layout.cellWidth));
        // The height is clamped to 0..marksHeight, so a mark never reaches up into the label, and
        // a height of 0 or less draws nothing.
        for (int y = bottom - std::clamp(mark.height, 0, layout.marksHeight); y < bottom; ++y) {
            std::uint8_t* pixel = sheet.pixels.data() + (static_cast<std::size_t>(y) * sheet.width + x) * 4;
            pixel[0] = mark.red;
            pixel[1] = mark.green;
            pixel[2] = mark.blue;
        }
    }
}

bool writeSheetPng(const std::string& path, const RgbaImage& sheet, std::string& error) {
    // writeGlFramePng takes rows bottom first, as OpenGL reads them.
    std::vector<std::uint8_t> rows(sheet.pixels.size());
    const std::size_t rowBytes = static_cast<std::size_t>(sheet.width) * 4;
    // Sheet row y goes to row height - 1 - y; the writer flips the rows again, so the file comes
    // out top row first.
    for (int y = 0; y < sheet.height; ++y)
        std::copy_n(sheet.pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes,
                    rows.data() + static_cast<std::size_t>(sheet.height - 1 - y) * rowBytes);
    return writeGlFramePng(path, sheet.width, sheet.height, rows, error);
}

std::string sheetLabel(double seconds, const std::string& barBeat) {
    char text[32];
    // %g gives the shortest form: 12.5 becomes "12.5s" and 3.0 becomes "3s".
    std::snprintf(text, sizeof text, "%gs", seconds);
    return barBeat.empty() ? std::string(text) : std::string(text) + " " + barBeat;
}

}  // namespace orvane::tool
