// The window: an SDL window whose own surface holds the last picture shown, scaled into it by
// whole-pixel nearest scaling and placed as layout.h says; with the "fit" choice as large as the
// window holds, scaled sharply (sharp_scale.h). The picture is the presenter's (raster_host.h),
// which the window reads again where it must draw in full: it keeps no copy. No renderer: SDL is
// asked not to back the surface with OpenGL, which on a display without a GPU driver is a
// software rasteriser of some 60 MB doing what a plain copy does.
//
// Showing a picture copies only the rows that changed into the surface, and only those rows go
// to the display.
//
// Full screen is the desktop's full-screen mode, which the window manager carries out. On an X
// server with no window manager nobody would: the window would keep its size while SDL laid the
// picture out for the whole display. There the window itself is made borderless and as large as
// the display, and given back its place and size afterwards. Owns its SDL window; SDL's
// video subsystem must be initialised for its lifetime.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/layout.h"
#include "hosts/sdl/sharp_scale.h"
#include "machine/raster.h"

namespace hosts::sdl {

struct WindowOptions {
  int scale = 0;     // the text screen's size times this; 0: the largest of 1 and 2 the display takes
  bool fit = false;  // the picture as large as the window holds, at any scale (the window's size is scale's)
  bool fullscreen = false;
};

class Window {
 public:
  // Opens a resizable window (throws std::runtime_error with SDL's message when it cannot).
  explicit Window(const std::string& title, const WindowOptions& options = {});

  // Shows a new picture, of which the rows of pixels flagged in `changed_rows` (one flag a row)
  // differ from the last one: only those are copied and sent (all of them when the size is new).
  // The window draws from `picture` again later (redraw()), so it must live as long as the
  // window, kept up to date in place.
  void show(const machine::Image& picture, const std::vector<bool>& changed_rows);
  // Draws the last picture again in full (the window was uncovered, resized or changed to full
  // screen).
  void redraw();
  void toggle_fullscreen();
  bool fullscreen() const;
  // When the scale asked for did not fit the display and a smaller one was taken, the one line
  // that says so; else empty.
  const std::string& scale_note() const { return scale_note_; }
  void hide() { SDL_HideWindow(window_.get()); }

  // Where the picture lies in the window's surface, in pixels.
  machine::PixelRect picture_rect();
  // The window's surface with the last picture drawn into it (tests look at it).
  machine::Image read_back();
  SDL_Window* sdl_window() const { return window_.get(); }

 private:
  struct Destroy {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };

  // The window's surface (none when SDL cannot give it); when it is not the one last drawn in
  // (new, or of another size) it is drawn in full first, and *drawn_in_full says so.
  SDL_Surface* surface(bool* drawn_in_full = nullptr);
  // Copies the picture's rows marked in `changed` into the surface and sends those rows to the
  // display; with `changed` empty, the whole surface: the picture and black round it.
  void draw(SDL_Surface* s, const std::vector<bool>& changed);
  void set_fullscreen(bool on);
  // Where the picture goes in a surface of w x h.
  machine::PixelRect place(int w, int h) const;
  // Whether the picture in `r` is scaled by other than a whole number, and so drawn by draw_sharp.
  bool sharp(const machine::PixelRect& r) const;
  // draw's rows for a picture scaled sharply into `r`.
  void draw_sharp(SDL_Surface* s, const machine::PixelRect& r, const std::vector<bool>& changed);

  // The size of the picture shown; 0x0 before the first.
  int picture_width() const { return picture_ ? picture_->width : 0; }
  int picture_height() const { return picture_ ? picture_->height : 0; }

  std::unique_ptr<SDL_Window, Destroy> window_;
  const machine::Image* picture_ = nullptr;  // the presenter's picture; none before the first show
  int shown_w_ = 0;                          // its size when it was last shown
  int shown_h_ = 0;
  SDL_Surface* drawn_ = nullptr;  // the surface the picture was last drawn into in full
  int drawn_w_ = 0;
  int drawn_h_ = 0;
  std::vector<std::uint8_t> row_;  // one picture row in the surface's pixel format
  std::vector<int> column_;        // for each surface column of the picture, its picture column
  std::vector<SDL_Rect> rects_;    // the runs of surface rows sent to the display
  bool fit_ = false;
  SharpScale sharp_;
  std::vector<std::uint8_t> sharp_row_;  // one scaled row, RGBA
  std::string scale_note_;
  // Full screen where no window manager would make it so: a borderless window over the whole
  // display, and where the window was before.
  bool covering_display_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace hosts::sdl
