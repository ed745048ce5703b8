#include "hosts/terminal/pictures/picture_renderer.h"

#include <algorithm>

#include "hosts/terminal/pictures/sixel.h"
#include "hosts/terminal/text/cursor_moves.h"

namespace hosts::terminal {

using machine::Image;

namespace {

// Rows [first, end) of `picture` enlarged `scale` times, as RGBA.
std::vector<std::uint8_t> scaled_rows(const Image& picture, int scale, int first, int end) {
  const int width = picture.width * scale;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(end - first) * 4);
  std::uint8_t* to = out.data();
  for (int y = first; y < end; ++y) {
    const std::uint8_t* row = &picture.rgba[static_cast<std::size_t>(y / scale) * picture.width * 4];
    for (int x = 0; x < picture.width; ++x)
      for (int k = 0; k < scale; ++k) {
        std::copy_n(row + x * 4, 4, to);
        to += 4;
      }
  }
  return out;
}

bool any_changed(const std::vector<bool>& changed, int first, int end) {
  for (int y = std::max(first, 0); y < end && y < static_cast<int>(changed.size()); ++y)
    if (changed[static_cast<std::size_t>(y)]) return true;
  return false;
}

}  // namespace

PictureLayout layout_picture(GraphicsMode mode, int picture_width, int picture_height, const PixelGeometry& g) {
  PictureLayout l;
  if (g.columns <= 0 || g.rows <= 0 || !believable_area(g.width_px, g.height_px)) return l;
  l.cell_width = g.width_px / g.columns;
  l.cell_height = g.height_px / g.rows;
  if (!believable_cell(l.cell_width, l.cell_height) || picture_width <= 0 || picture_height <= 0)
    return PictureLayout{};
  int width = g.columns * l.cell_width, height = g.rows * l.cell_height;
  if (mode == GraphicsMode::sixel) height -= l.cell_height;  // the last row stays free
  l.scale = std::clamp(std::min(width / picture_width, height / picture_height), 1, max_picture_scale);
  const int x = std::max(0, (width - picture_width * l.scale) / 2);
  const int y = std::max(0, (height - picture_height * l.scale) / 2);
  if (mode == GraphicsMode::sixel) {
    l.x = x / l.cell_width * l.cell_width;
    l.y = y / l.cell_height * l.cell_height;
  } else {
    l.x = x;
    l.y = y;
  }
  return l;
}

PictureRenderer::PictureRenderer(GraphicsMode mode, int sixel_registers, KittyFormat format)
    : mode_(mode), registers_(sixel_registers > 0 ? sixel_registers : 256), format_(format) {}

std::vector<std::string> PictureRenderer::render(const machine::MonitorState& look, const PixelGeometry& g) {
  const int old_width = raster_.picture().width, old_height = raster_.picture().height;
  const bool changed = raster_.update(look);
  const Image& picture = raster_.picture();
  const bool all = !valid_ || g != geometry_ || picture.width != old_width || picture.height != old_height;
  std::vector<std::string> out;
  if (!changed && !all) return out;
  if (all) {
    geometry_ = g;
    layout_ = layout_picture(mode_, picture.width, picture.height, g);
    valid_ = true;
    std::string clear = "\x1b[0m\x1b[2J";
    if (mode_ == GraphicsMode::kitty) clear += kitty_delete_all;
    // Sixel scrolling on (DECSDM reset): each image at the cursor, not all at the top left.
    if (mode_ == GraphicsMode::sixel) clear += "\x1b[?80l";
    out.push_back(std::move(clear));
  }
  if (mode_ == GraphicsMode::kitty)
    render_kitty(raster_.changed_rows(), all, out);
  else
    render_sixel(raster_.changed_rows(), all, out);
  return out;
}

void PictureRenderer::render_kitty(const std::vector<bool>& changed, bool all, std::vector<std::string>& out) const {
  const Image& picture = raster_.picture();
  const PictureLayout& l = layout_;
  const bool placed = l.cell_width > 0;
  // Without the cell size no band can be put at its pixel row: the picture is one band.
  const int bands = placed && picture.height % kitty_bands == 0 ? kitty_bands : 1;
  const int band_rows = picture.height / bands;
  for (int b = 0; b < bands; ++b) {
    if (!all && !any_changed(changed, b * band_rows, (b + 1) * band_rows)) continue;
    const int y = l.y + b * band_rows * l.scale;
    KittyPlacement where{kitty_band_id(b)};
    // After a full clear no band is left to delete; else the one shown goes, its data freed
    // (kitty_delete), in the same piece as the new one so that no frame shows neither.
    std::string move = all ? std::string() : kitty_delete(where.id);
    if (placed) {
      where.x_offset = l.x % l.cell_width;
      where.y_offset = y % l.cell_height;
      append_cup(move, l.x / l.cell_width, y / l.cell_height);
    } else {
      append_cup(move, 0, 0);
    }
    const std::vector<std::uint8_t> rgba =
        scaled_rows(picture, l.scale, b * band_rows * l.scale, (b + 1) * band_rows * l.scale);
    std::vector<std::string> commands =
        kitty_image(rgba.data(), picture.width * l.scale, band_rows * l.scale, where, format_, 1024);
    commands.front().insert(0, move);
    for (std::string& c : commands) out.push_back(std::move(c));
  }
}

void PictureRenderer::render_sixel(const std::vector<bool>& changed, bool all, std::vector<std::string>& out) const {
  const Image& picture = raster_.picture();
  const PictureLayout& l = layout_;
  const int height = picture.height * l.scale;
  if (l.cell_height <= 0) {
    // Not placed: one image from the top to the last changed row.
    int end = 0;
    for (int y = 0; y < picture.height; ++y)
      if (all || changed[static_cast<std::size_t>(y)]) end = y + 1;
    if (end == 0) return;
    std::string s;
    append_cup(s, 0, 0);
    s += encode_sixel(picture, l.scale, 0, end * l.scale, registers_);
    out.push_back(std::move(s));
    return;
  }
  // One image a cell row; rows [first, end) of the enlarged picture fall in cell row `row`.
  const int top_row = l.y / l.cell_height;
  for (int row = top_row; (row - top_row) * l.cell_height < height; ++row) {
    const int first = (row - top_row) * l.cell_height;
    const int end = std::min(height, first + l.cell_height);
    if (!all && !any_changed(changed, first / l.scale, (end + l.scale - 1) / l.scale)) continue;
    // A row's image in parts of whole cells where it is long, so that a slow link is never
    // more than a small part behind (the pacer can pause only between images).
    std::string whole = encode_sixel(picture, l.scale, first, end, registers_);
    const int columns = (picture.width * l.scale + l.cell_width - 1) / l.cell_width;
    const int widest = std::max(1, sixel_max_width / l.cell_width);  // cells an image may span
    const int parts = std::min(
        columns, std::max((columns + widest - 1) / widest, static_cast<int>(whole.size() / sixel_part_bytes) + 1));
    for (int k = 0; k < parts; ++k) {
      const int c0 = columns * k / parts, c1 = columns * (k + 1) / parts;
      std::string s;
      append_cup(s, l.x / l.cell_width + c0, row);
      s += parts == 1 ? whole
                      : encode_sixel(picture, l.scale, first, end, registers_, c0 * l.cell_width, c1 * l.cell_width);
      out.push_back(std::move(s));
    }
  }
}

}  // namespace hosts::terminal
