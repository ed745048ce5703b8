// The kitty graphics commands: chunked as the protocol wants, asking for no answer, and their
// payload, decoded, the very pixels sent.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/png_reader.h"
#include "hosts/terminal/pictures/kitty_graphics.h"
#include "tests/support/base64.h"

namespace {

using namespace hosts::terminal;
using test::unbase64;

// One command without its wrapping: the keys before the first ';' and the base64 text after it.
struct Command {
  std::string keys, payload;
};

Command parse(const std::string& c) {
  EXPECT_EQ(c.rfind("\x1b_G", 0), 0u);
  EXPECT_EQ(c.substr(c.size() - 2), "\x1b\\");
  const std::size_t semi = c.find(';');
  return {c.substr(3, semi - 3), c.substr(semi + 1, c.size() - semi - 3)};
}

// Alpha is 255 throughout, so sending only RGB loses nothing; the other bytes vary with their
// index (byte 1 is 37, byte 8 is 296 % 251 = 45), so a shifted or swapped pixel shows.
std::vector<std::uint8_t> rgba_picture(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 37) % 251);
  return p;
}

TEST(KittyGraphics, Base64AsTheStandardHasIt) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
  // The length comes from strlen, so an input here must hold no NUL byte.
  for (const auto& c : cases)
    EXPECT_EQ(base64(reinterpret_cast<const std::uint8_t*>(c.in), std::strlen(c.in)), c.out) << c.in;
}

TEST(KittyGraphics, ZlibRgbInChunksWithTheKeysOnTheFirstAndNoAnswers) {
  const int w = 61, h = 13;
  const std::vector<std::uint8_t> rgba = rgba_picture(w, h);
  const std::vector<std::string> commands = kitty_image(rgba.data(), w, h, {77, 5, 11}, KittyFormat::zlib_rgb, 256);
  // More than two, so that a first, a middle and a last chunk are all checked.
  ASSERT_GT(commands.size(), 2u);
  std::string payload;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Command c = parse(commands[i]);
    const bool last = i + 1 == commands.size();
    EXPECT_LE(c.payload.size(), 256u);
    // Only the last chunk is exempt: it is compared with itself. The others must end on a whole
    // group of four base64 characters.
    EXPECT_EQ(c.payload.size() % 4, last ? c.payload.size() % 4 : 0u);
    if (i == 0) {
      // The commas around both sides make the whole key match, so that "s=61" is not found in
      // "s=610".
      for (const char* key : {"a=T", "q=2", "C=1", "i=77", "p=1", "X=5", "Y=11", "f=24", "o=z", "s=61", "v=13"})
        EXPECT_NE(("," + c.keys + ",").find(std::string(",") + key + ","), std::string::npos)
            << key << " in " << c.keys;
    } else {
      EXPECT_EQ(c.keys.find("a="), std::string::npos) << "keys past the first chunk: " << c.keys;
      EXPECT_NE(c.keys.find("q=2"), std::string::npos);
    }
    EXPECT_NE(c.keys.find(last ? "m=0" : "m=1"), std::string::npos) << c.keys;
    payload += c.payload;
  }
  // The chunks are joined before decoding, since one zlib stream runs through all of them.
  const std::vector<std::uint8_t> packed = unbase64(payload);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3));
  // uncompress() reads the room available from size and writes back the length it produced, so a
  // short stream shows in the check after it.
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  ASSERT_EQ(size, rgb.size());
  for (int i = 0; i < w * h; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(rgb[i * 3 + k], rgba[i * 4 + k]) << "pixel " << i;
}

TEST(KittyGraphics, PngCarriesThePixels) {
  const int w = 20, h = 7;
  const std::vector<std::uint8_t> rgba = rgba_picture(w, h);
  const std::vector<std::string> commands = kitty_image(rgba.data(), w, h, {3}, KittyFormat::png);
  ASSERT_EQ(commands.size(), 1u);
  const Command c = parse(commands[0]);
  EXPECT_NE(c.keys.find("f=100"), std::string::npos);
  EXPECT_EQ(c.keys.find("X="), std::string::npos) << "no offset asked, none sent";
  const tools::PngImage png = tools::decode_png(unbase64(c.payload));
  ASSERT_EQ(png.width, w);
  ASSERT_EQ(png.height, h);
  EXPECT_EQ(png.pixels, rgba);
}

}  // namespace
