/*
 * Encodes a rectangle of an enlarged picture as one sixel image that carries its own colours. A
 * first pass over the source pixels gives each a register number; a second goes down the enlarged
 * rows six at a time and writes one line of characters for each colour present. The first pass
 * must be finished before the second starts, since the number of colours sizes the bit buffer. The
 * colour definitions are put ahead of the pixel data that uses them.
 */
#include "hosts/terminal/pictures/sixel.h"

#include <algorithm>
#include <vector>

namespace hosts::terminal {

namespace {

void append_number(std::string& out, int n) { out += std::to_string(n); }

// A run of one sixel character: as itself up to three times, longer as a repeat (!n).
void append_run(std::string& out, char c, int n) {
  // A repeat takes at least three characters itself, so it saves nothing before a run of four.
  if (n > 3) {
    out += '!';
    append_number(out, n);
    out += c;
  } else {
    out.append(static_cast<std::size_t>(n), c);
  }
}

// The squared distance between two 0xRRGGBB colours; the root is not needed, as results are only
// compared with each other.
int distance(std::uint32_t a, std::uint32_t b) {
  const int dr = static_cast<int>(a >> 16 & 0xFF) - static_cast<int>(b >> 16 & 0xFF);
  const int dg = static_cast<int>(a >> 8 & 0xFF) - static_cast<int>(b >> 8 & 0xFF);
  const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// The image's colours as registers, in the order they are first met.
class Registers {
 public:
  explicit Registers(int limit) : limit_(std::max(limit, 2)) {}

  // Gives the register of a colour, adding it while there is room. Once the limit is reached no
  // colour is added, and an unknown one gets the nearest register, the lower number on a tie.
  // Which colours get exact registers therefore depends on the order the pixels are visited.
  int of(std::uint32_t rgb) {
    if (last_ < colours_.size() && colours_[last_] == rgb) return static_cast<int>(last_);
    for (std::size_t i = 0; i < colours_.size(); ++i)
      if (colours_[i] == rgb) {
        last_ = i;
        return static_cast<int>(i);
      }
    if (static_cast<int>(colours_.size()) < limit_) {
      colours_.push_back(rgb);
      return static_cast<int>(colours_.size() - 1);
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < colours_.size(); ++i)
      if (distance(colours_[i], rgb) < distance(colours_[best], rgb)) best = i;
    return static_cast<int>(best);
  }
  const std::vector<std::uint32_t>& colours() const { return colours_; }

 private:
  int limit_;
  std::size_t last_ = 0;  // neighbouring pixels mostly share a colour
  std::vector<std::uint32_t> colours_;
};

}  // namespace

std::string encode_sixel(const machine::Image& picture, int scale, int first_row, int end_row, int registers,
                         int first_column, int end_column) {
  scale = std::max(scale, 1);
  if (end_column < 0) end_column = picture.width * scale;
  first_column = std::clamp(first_column, 0, picture.width * scale);
  end_column = std::clamp(end_column, first_column, picture.width * scale);
  const int width = end_column - first_column;
  first_row = std::clamp(first_row, 0, picture.height * scale);
  end_row = std::clamp(end_row, first_row, picture.height * scale);
  const int height = end_row - first_row;

  // Each source pixel's register, for the rows the image covers.
  Registers regs(registers);
  const int src_first = first_row / scale;
  // Rounded up so that a source row only partly covered is included: at scale 3, enlarged rows 4
  // to 7 (end_row 8) need source rows 1 and 2, and src_end is 10 / 3 = 3.
  const int src_end = (end_row + scale - 1) / scale;
  const int src_x0 = first_column / scale, src_x1 = (end_column + scale - 1) / scale;
  // Rows start at src_first but keep the picture's full width, so absolute columns index them;
  // those outside src_x0 to src_x1 stay zero and are not read.
  std::vector<std::uint16_t> index(static_cast<std::size_t>(src_end - src_first) * picture.width);
  for (int y = src_first; y < src_end; ++y)
    for (int x = src_x0; x < src_x1; ++x)
      index[static_cast<std::size_t>(y - src_first) * picture.width + x] =
          static_cast<std::uint16_t>(regs.of(picture.rgb(x, y)));

  std::string body;
  const int count = static_cast<int>(regs.colours().size());
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(count) * width);
  std::vector<bool> used(static_cast<std::size_t>(count));
  for (int band = 0; band < height; band += 6) {
    std::fill(bits.begin(), bits.end(), 0);
    std::fill(used.begin(), used.end(), false);
    for (int k = 0; k < 6 && band + k < height; ++k) {
      const int src_y = (first_row + band + k) / scale - src_first;
      const std::uint16_t* row = &index[static_cast<std::size_t>(src_y) * picture.width];
      for (int x = 0; x < width; ++x) {
        const int reg = row[(first_column + x) / scale];
        // The top row of the band is bit 0. A column with this colour in rows 0 and 2 holds 1 + 4
        // = 5, written below as '?' + 5 = 'D'.
        bits[static_cast<std::size_t>(reg) * width + x] |= static_cast<std::uint8_t>(1 << k);
        used[static_cast<std::size_t>(reg)] = true;
      }
    }
    bool first_colour = true;
    for (int reg = 0; reg < count; ++reg) {
      if (!used[static_cast<std::size_t>(reg)]) continue;
      if (!first_colour) body += '$';  // back to the band's start for the next colour
      first_colour = false;
      body += '#';
      append_number(body, reg);
      const std::uint8_t* line = &bits[static_cast<std::size_t>(reg) * width];
      int end = width;
      while (end > 0 && line[end - 1] == 0) --end;  // pixels not this colour at the line's end
      // Equal neighbouring columns are joined: five columns with all six rows set are '?' + 63 =
      // '~' five times, written "!5~".
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && line[x + run] == line[x]) ++run;
        append_run(body, static_cast<char>('?' + line[x]), run);
        x += run;
      }
    }
    // Moves down to the next band, so none follows the last: a height of 16 has bands at 0, 6 and
    // 12 and two of these.
    if (band + 6 < height) body += '-';
  }

  // 1:1 pixels, pixels without a colour left alone; the raster attributes give the size.
  std::string out = "\x1bP9;1;0q\"1;1;";
  append_number(out, width);
  out += ';';
  append_number(out, height);
  for (int reg = 0; reg < count; ++reg) {
    const std::uint32_t c = regs.colours()[static_cast<std::size_t>(reg)];
    out += '#';
    append_number(out, reg);
    out += ";2;";
    // The cast keeps the low byte of the shifted colour: 0xAA5500 splits into 170, 85 and 0,
    // written as 67;33;0.
    append_number(out, sixel_percent(static_cast<std::uint8_t>(c >> 16)));
    out += ';';
    append_number(out, sixel_percent(static_cast<std::uint8_t>(c >> 8)));
    out += ';';
    append_number(out, sixel_percent(static_cast<std::uint8_t>(c)));
  }
  out += body;
  out += "\x1b\\";
  return out;
}

}  // namespace hosts::terminal
