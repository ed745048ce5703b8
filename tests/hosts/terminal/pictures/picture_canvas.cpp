/*
 * Plays terminal output into a picture that a test can inspect. feed() cuts the bytes into
 * sequences and passes each to csi(), sixel() or kitty(); csi() sets the cursor cell the other two
 * place their images by, so a position must come before its image. Sixel pixels go straight into
 * cells_, while kitty images stay apart in layers_ until shown() lays them over the cells. The
 * record of what was drawn starts anew with each feed(), but cells, layers, cursor and a
 * half-received kitty image carry over to the next. Input that cannot be taken is reported as a
 * test failure, not through a return value.
 */
#include "tests/hosts/terminal/pictures/picture_canvas.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "tests/hosts/terminal/pictures/sixel_reading.h"
#include "tests/support/base64.h"

namespace test {

namespace {

// A decimal number at s[i], moving i past it; `fallback` when there is none.
int number(std::string_view s, std::size_t& i, int fallback = 0) {
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return fallback;
  // Reading stops once v reaches a million, so v stays below ten million and cannot overflow;
  // further digits are left at i.
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000) v = v * 10 + (s[i++] - '0');
  return v;
}

// What a terminal makes of a sixel percent: rounded back to 0-255.
std::uint32_t from_percent(int p) { return static_cast<std::uint32_t>((std::clamp(p, 0, 100) * 255 + 50) / 100); }

// The keys of a kitty command ("a=T,i=5"), by name.
std::map<std::string, std::string> kitty_keys(std::string_view keys) {
  // An item without '=' is skipped, and a key given twice keeps its last value.
  std::map<std::string, std::string> out;
  while (!keys.empty()) {
    const std::size_t comma = keys.find(',');
    const std::string_view kv = keys.substr(0, comma);
    const std::size_t eq = kv.find('=');
    if (eq != std::string_view::npos) out[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
    // Needed before the step past the comma: npos + 1 wraps to 0, so nothing would be removed and
    // the loop would not end.
    if (comma == std::string_view::npos) break;
    keys.remove_prefix(comma + 1);
  }
  return out;
}

// A missing key reads as 0, just like one whose value has no digits, so an absent m means no more
// chunks and an absent X or Y no offset.
int key_number(const std::map<std::string, std::string>& keys, const std::string& name) {
  const auto it = keys.find(name);
  if (it == keys.end()) return 0;
  std::size_t i = 0;
  return number(it->second, i);
}

}  // namespace

PictureCanvas::PictureCanvas(int columns, int rows, int cell_width, int cell_height)
    : columns_(columns),
      rows_(rows),
      cell_width_(cell_width),
      cell_height_(cell_height),
      cells_(static_cast<std::size_t>(columns * cell_width) * static_cast<std::size_t>(rows * cell_height),
             background) {}

void PictureCanvas::resize(int columns, int rows) {
  std::vector<std::uint32_t> cells(
      static_cast<std::size_t>(columns * cell_width_) * static_cast<std::size_t>(rows * cell_height_), background);
  // Only the part common to both sizes is kept: going from 80x25 to 100x20 copies 80 columns by 20
  // rows, and the rest stays background.
  const int w = std::min(columns, columns_) * cell_width_, h = std::min(rows, rows_) * cell_height_;
  // The two buffers have different row lengths. width_px() still gives the old one here, so
  // columns_ must not change until the copy is done.
  for (int y = 0; y < h; ++y)
    std::copy_n(&cells_[static_cast<std::size_t>(y) * width_px()], w,
                &cells[static_cast<std::size_t>(y) * columns * cell_width_]);
  cells_ = std::move(cells);
  columns_ = columns;
  rows_ = rows;
  cursor_column_ = std::min(cursor_column_, columns - 1);
  cursor_row_ = std::min(cursor_row_, rows - 1);
}

void PictureCanvas::feed(std::string_view b) {
  drawn_.clear();
  // Sized anew from cells_ each time, which also brings it in line after a resize().
  drawn_count_.assign(cells_.size(), 0);
  overdrawn_ = 0;
  cleared_ = false;
  replaced_ = 0;
  for (std::size_t i = 0; i < b.size();) {
    if (b[i] == '\0') {  // the fill character
      ++i;
      continue;
    }
    // An ESC as the very last byte ends up here too, as there is no kind byte to read after it.
    // The rest of the frame is then left undrawn.
    if (b[i] != '\x1b' || i + 1 >= b.size()) {
      ADD_FAILURE() << "text among the pictures at byte " << i << ": " << static_cast<int>(b[i]);
      return;
    }
    const char kind = b[i + 1];
    if (kind == '[') {
      // Parameter and intermediate bytes lie in 0x20-0x3F, so the first byte outside that range is
      // the final one: ESC [3;5H gives the parameters "3;5" and the final 'H'.
      std::size_t j = i + 2;
      while (j < b.size() && static_cast<unsigned char>(b[j]) >= 0x20 && static_cast<unsigned char>(b[j]) <= 0x3F) ++j;
      if (j >= b.size()) {
        ADD_FAILURE() << "a CSI cut off at byte " << i;
        return;
      }
      csi(b.substr(i + 2, j - i - 2), b[j]);
      i = j + 1;
    } else if (kind == 'P' || kind == '_') {
      // The search runs straight to the terminator, so a sequence that happens to stand inside the
      // string is not acted on.
      const std::size_t end = b.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) {
        ADD_FAILURE() << "a string sequence without its end at byte " << i;
        return;
      }
      if (kind == 'P')
        sixel(b.substr(i + 2, end - i - 2));
      else
        kitty(b.substr(i + 2, end - i - 2));
      i = end + 2;
    } else {
      ADD_FAILURE() << "an escape sequence the pictures do not use at byte " << i << ": ESC " << kind;
      return;
    }
  }
}

void PictureCanvas::csi(std::string_view params, char final) {
  if (final == 'H') {
    std::size_t i = 0;
    // Missing numbers count as 1, so a bare H goes to the top left cell. Positions are sent from 1
    // and kept from 0: "3;5" becomes row 2, column 4, and anything past the edge is held at the
    // last cell.
    const int row = number(params, i, 1);
    if (i < params.size() && params[i] == ';') ++i;
    const int column = number(params, i, 1);
    cursor_row_ = std::clamp(row, 1, rows_) - 1;
    cursor_column_ = std::clamp(column, 1, columns_) - 1;
  } else if (final == 'J') {
    EXPECT_EQ(params, "2") << "only the whole screen is blanked";
    std::fill(cells_.begin(), cells_.end(), background);
    cleared_ = true;
  } else if (final == 'm' || final == 'h' || final == 'l' || final == 'n') {
    // colours, modes (synchronized output, sixel scrolling) and status requests show nothing
  } else {
    ADD_FAILURE() << "CSI " << params << final << " is no picture output";
  }
}

// Each draw after the first adds one to overdrawn_, so a pixel drawn three times adds 2. The
// counter stops at 255, since wrapping to 0 would make the next draw look like a first one. It
// checks the bounds itself because kitty() calls it directly with uncut positions.
void PictureCanvas::count(int x, int y) {
  if (x < 0 || y < 0 || x >= width_px() || y >= height_px()) return;
  std::uint8_t& n = drawn_count_[static_cast<std::size_t>(y) * width_px() + x];
  if (n > 0) ++overdrawn_;
  if (n < 255) ++n;
}

void PictureCanvas::paint(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_px() || y >= height_px()) return;  // past the edge: cut
  cells_[static_cast<std::size_t>(y) * width_px() + x] = rgb;
  count(x, y);
}

void PictureCanvas::sixel(std::string_view s) {
  if (s.substr(0, 6) != "9;1;0q") {
    ADD_FAILURE() << "not a sixel image with 1:1 pixels and unpainted pixels left alone";
    return;
  }
  // Filled in the order of Drawn's fields; the size stays 0 until the image has been read.
  Drawn d{true, cursor_column_, cursor_row_, 0, 0, cursor_column_ * cell_width_, cursor_row_ * cell_height_, 0, 0};
  const SixelImage image = read_sixel(s.substr(6));
  d.width = image.width;
  d.height = image.height;
  // An image too large paints nothing but is still listed in drawn_, so a test can see its size.
  if (d.width <= largest_sixel && d.height <= largest_sixel) {  // else dropped whole
    for (const SixelImage::Pixel& p : image.pixels) {
      if (p.x >= d.width || p.y >= d.height) {
        ADD_FAILURE() << "a pixel outside the image's raster attributes";
        return;
      }
      const auto [r, g, b] = p.percents;
      // Percent 50 becomes (50 * 255 + 50) / 100 = 128.
      paint(d.x + p.x, d.y + p.y, from_percent(r) << 16 | from_percent(g) << 8 | from_percent(b));
    }
  }
  drawn_.push_back(d);
}

// One image may take several calls: keys and payload gather in kitty_keys_ and kitty_payload_
// until a chunk without m=1 completes it.
void PictureCanvas::kitty(std::string_view s) {
  if (s.empty() || s[0] != 'G') {
    ADD_FAILURE() << "an APC that is no kitty graphics command";
    return;
  }
  const std::size_t semi = s.find(';');
  const std::string_view keys = s.substr(1, semi == std::string_view::npos ? std::string_view::npos : semi - 1);
  const std::string_view payload = semi == std::string_view::npos ? std::string_view() : s.substr(semi + 1);
  const std::map<std::string, std::string> k = kitty_keys(keys);
  EXPECT_EQ(k.count("q") ? k.at("q") : "", "2") << "every command asks for no answer";
  // Handled before any gathering, so a delete neither adds to nor ends an image whose chunks are
  // still coming.
  if (k.count("a") && k.at("a") == "d") {
    const std::string what = k.count("d") ? k.at("d") : "";
    if (what == "A")
      layers_.clear();
    else if (what == "I")
      layers_.erase(static_cast<std::uint32_t>(key_number(k, "i")));
    else
      ADD_FAILURE() << "a delete that leaves the data behind, or of no one image: d=" << what;
    return;
  }
  // Empty kitty_keys_ marks the start of an image. Only the first chunk's keys are kept, as they
  // describe the whole image; from later ones just q and m are looked at.
  if (kitty_keys_.empty()) kitty_keys_ = std::string(keys);
  kitty_payload_ += payload;
  if (key_number(k, "m") == 1) return;  // more chunks to come
  // Taken out and cleared before the checks below, so an image that fails them leaves nothing
  // behind for the next one.
  const std::string first_keys = std::move(kitty_keys_), data = std::move(kitty_payload_);
  kitty_keys_.clear();
  kitty_payload_.clear();
  const std::map<std::string, std::string> first = kitty_keys(first_keys);
  auto is = [&](const char* key, const char* value) { return first.count(key) && first.at(key) == value; };
  if (!is("a", "T") || !is("C", "1") || !is("f", "24") || !is("o", "z")) {
    ADD_FAILURE() << "not an image sent and placed as zlib RGB, the cursor left where it is: " << first_keys;
    return;
  }
  Drawn d{false, cursor_column_,         cursor_row_,           key_number(first, "X"), key_number(first, "Y"), 0,
          0,     key_number(first, "s"), key_number(first, "v")};
  d.x = cursor_column_ * cell_width_ + d.x_offset;
  d.y = cursor_row_ * cell_height_ + d.y_offset;
  const std::vector<std::uint8_t> packed = unbase64(data);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) * 3);
  uLongf size = static_cast<uLongf>(rgb.size());
  if (uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != rgb.size()) {
    ADD_FAILURE() << "an image whose data is not its s x v RGB pixels";
    return;
  }
  // The whole rectangle is counted, but cells_ is left alone: the pixels go into the layer.
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) count(d.x + x, d.y + y);
  const std::uint32_t id = static_cast<std::uint32_t>(key_number(first, "i"));
  if (layers_.count(id)) ++replaced_;
  // A fresh order number puts an image sent again on top of those sent before it.
  layers_[id] = Layer{d.x, d.y, d.width, d.height, std::move(rgb), next_order_++};
  drawn_.push_back(d);
}

machine::Image PictureCanvas::shown() const {
  machine::Image img{width_px(), height_px(), std::vector<std::uint8_t>(cells_.size() * 4)};
  auto put = [&](int x, int y, std::uint32_t rgb) {
    std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
    p[3] = 0xFF;
  };
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) put(x, y, cells_[static_cast<std::size_t>(y) * img.width + x]);
  std::vector<const Layer*> order;
  for (const auto& [id, layer] : layers_) order.push_back(&layer);
  // The map runs by id, so the layers are sorted by when they were sent; later ones cover earlier
  // ones.
  std::sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) { return a->order < b->order; });
  for (const Layer* l : order)
    for (int y = 0; y < l->height; ++y)
      for (int x = 0; x < l->width; ++x) {
        // Layers are stored uncut and may reach past the edge, also after a resize() to a smaller
        // area. Right and bottom are enough to check, since number() reads no minus sign and
        // offsets are thus never negative.
        if (l->x + x >= img.width || l->y + y >= img.height) continue;
        const std::uint8_t* p = &l->rgb[(static_cast<std::size_t>(y) * l->width + x) * 3];
        put(l->x + x, l->y + y, static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
      }
  return img;
}

}  // namespace test
