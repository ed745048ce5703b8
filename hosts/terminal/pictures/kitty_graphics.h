// Pictures in the kitty graphics protocol: an image sent as APC commands (ESC _ G keys ; payload
// ESC \), its payload base64 in chunks, and placed at the cursor with a pixel offset inside the
// cursor's cell. Every command asks for no answer (q=2), so nothing comes back into the input.
//
// Sending an image under an id the terminal already holds replaces it: the old image and its
// placement go, the new one is placed. A picture kept as bands of fixed ids is therefore brought
// up to date by sending again only the bands that changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::terminal {

enum class KittyFormat {
  zlib_rgb,  // f=24,o=z: the RGB bytes packed by zlib
  png,       // f=100: a PNG file
};

struct KittyPlacement {
  std::uint32_t id = 1;  // the image's id (i=), 1 and up
  int x_offset = 0;      // pixels right of the cursor cell's left edge (X=), below the cell width
  int y_offset = 0;      // pixels below the cursor cell's top (Y=), below the cell height
};

// The payload chunk limit of the protocol, in base64 bytes (a multiple of 4).
inline constexpr std::size_t kitty_chunk_limit = 4096;

// The commands that send a width x height image of RGBA pixels (rows from the top; alpha is not
// sent) and place it at the cursor, leaving the cursor where it is (C=1). Each command is whole
// in itself, so output may pause between any two; chunk_bytes (a multiple of 4, at most
// kitty_chunk_limit) bounds each one's payload.
std::vector<std::string> kitty_image(const std::uint8_t* rgba, int width, int height, const KittyPlacement& where,
                                     KittyFormat format, std::size_t chunk_bytes = kitty_chunk_limit);

// Deletes every image the terminal shows, and frees their data (a=d,d=A).
inline constexpr std::string_view kitty_delete_all = "\x1b_Ga=d,d=A,q=2\x1b\\";

// Deletes the image of id `id`, and frees its data (a=d,d=I). An image sent again under its id
// replaces the one shown, but kitty (0.26) goes on counting the replaced one's data against its
// storage quota (320 MB), and past it drops the oldest images, shown or not: a picture whose
// bands are sent again and again (a few hundred times at 3x) loses bands. Deleted first, the
// data goes from the count.
std::string kitty_delete(std::uint32_t id);

// Standard base64 with padding.
std::string base64(const std::uint8_t* bytes, std::size_t size);

}  // namespace hosts::terminal
