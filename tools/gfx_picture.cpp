// gfx_picture (installed as brolik7-gfx-picture): pictures for the kit's picture reader.
//
//   gfx_picture to-gfx [--raw | --packed] PICTURE.png OUT.gfx
//   gfx_picture to-png PICTURE.gfx OUT.png [IMAGE]
//
// to-gfx takes an 8-bit (or smaller) indexed PNG, or a grey or true-colour one of at most 256
// colours, up to 320x200, and writes a Gfx file of that one image: run-length packed when that is
// smaller (and the picture at most 255 wide), else raw; --raw and --packed choose. to-png writes
// image IMAGE (default 1) of a Gfx file as an 8-bit indexed PNG with its 256 colours.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "base/host_file.h"
#include "formats/gfx_format.h"
#include "hosts/start/command_line.h"
#include "tools/quoted_input.h"

namespace {

// The tool's name as it was started: gfx_picture in the build, brolik7-gfx-picture installed.
std::string tool_name = "gfx_picture";

hosts::start::Command gfx_picture_command() {
  hosts::start::Command c;
  c.name = tool_name;
  c.synopsis = tool_name + " to-gfx [--raw | --packed] PICTURE.png OUT.gfx\n" + tool_name +
               " to-png PICTURE.gfx OUT.png [IMAGE]";
  c.details =
      "PNG pictures to Gfx files for the kit's picture reader (raw, packed, or whichever is\n"
      "smaller), and a Gfx file's image IMAGE (from 1) back to a PNG.\n\n"
      "  --help, --version\n";
  return c;
}

int usage() { return hosts::start::usage_error(gfx_picture_command()); }

int fail(const std::string& path, const std::string& what) {
  std::cerr << tool_name << ": " << path << ": " << what << "\n";
  return 1;
}

// Far more than any picture the tool takes: a 320x200 PNG with room for its extra chunks, or a Gfx
// file of 255 screen-sized images.
const std::size_t largest_input = 64u << 20;

// The bytes of a regular file; none when it is not one, cannot be read or is larger than any
// picture the tool takes, with `why` saying which.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path, std::string& why) {
  std::optional<std::string> bytes = base::read_regular_file(path, &why, largest_input);
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

int to_gfx(tools::Packing packing, const std::string& in, const std::string& out) {
  std::string why;
  auto bytes = read_file(in, why);
  if (!bytes) return fail(in, "cannot read it: " + why);
  const tools::GfxImage image = tools::gfx_image_from_png_file(*bytes);
  int chosen = 0;
  const std::vector<std::uint8_t> gfx = tools::encode_gfx(image, packing, &chosen);
  if (!write_file(out, gfx)) return fail(out, "cannot write it");
  std::cout << out << ": " << image.width << "x" << image.height << ", " << (chosen ? "packed" : "raw") << ", "
            << gfx.size() << " bytes\n";
  return 0;
}

int to_png(const std::string& in, const std::string& out, int n) {
  std::string why;
  auto bytes = read_file(in, why);
  if (!bytes) return fail(in, "cannot read it: " + why);
  const std::vector<std::uint8_t> png = tools::png_of_gfx_image(tools::decode_gfx(*bytes, n));
  if (!write_file(out, png)) return fail(out, "cannot write it");
  return 0;
}

// Every error the conversion meets, the picture's own and the library's, as one line naming the
// input file and status 1: none ends the tool by an uncaught exception.
template <typename Convert>
int converting(const std::string& in, Convert convert) {
  try {
    return convert();
  } catch (const std::bad_alloc&) {
    return fail(in, "not enough memory to convert it");
  } catch (const std::exception& e) {
    return fail(in, e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  tool_name = hosts::start::program_name(argc > 0 ? argv[0] : nullptr, "gfx_picture");
  if (std::optional<int> done = hosts::start::help_or_version(gfx_picture_command(), argc, argv)) return *done;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  if (args[0] == "to-gfx") {
    tools::Packing packing = tools::Packing::smaller;
    std::size_t i = 1;
    if (i < args.size() && (args[i] == "--raw" || args[i] == "--packed")) {
      packing = args[i] == "--raw" ? tools::Packing::raw : tools::Packing::packed;
      ++i;
    }
    if (args.size() - i != 2) return usage();
    return converting(args[i], [&] { return to_gfx(packing, args[i], args[i + 1]); });
  }
  if (args[0] == "to-png" && (args.size() == 3 || args.size() == 4)) {
    int n = 1;
    if (args.size() == 4) {
      std::size_t used = 0;
      try {
        n = std::stoi(args[3], &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != args[3].size() || n < 1 || n > 255)
        return fail(tools::quoted(args[3]), "an image number is 1 to 255");
    }
    return converting(args[1], [&] { return to_png(args[1], args[2], n); });
  }
  return usage();
}
