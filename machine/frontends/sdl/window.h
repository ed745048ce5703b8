// The window: an SDL window with a renderer and one streaming texture holding the last picture
// shown, drawn scaled into the window (layout.h). Owns its SDL objects; SDL's video subsystem
// must be initialised for its lifetime.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "machine/frontends/sdl/layout.h"
#include "machine/raster.h"

namespace machine::sdl {

class Window {
 public:
  // Opens a resizable window at the largest of 1x and 2x of the text screen that the display
  // allows (throws std::runtime_error with SDL's message when it cannot).
  explicit Window(const std::string& title);

  // Shows a new picture.
  void show(const Image& picture);
  // Draws the last picture again (the window was uncovered, resized or changed to full screen).
  void redraw();
  void toggle_fullscreen();
  bool fullscreen() const;
  void hide() { SDL_HideWindow(window_.get()); }

  // Where the picture lies in the window's drawable area, in pixels.
  Rect picture_rect() const;
  // The window's drawable area with the last picture drawn into it (tests look at it).
  Image read_back();
  SDL_Window* sdl_window() const { return window_.get(); }

 private:
  struct Destroy {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  void compose();  // the picture into the renderer's back buffer
  void draw();     // composed and presented

  std::unique_ptr<SDL_Window, Destroy> window_;
  std::unique_ptr<SDL_Renderer, Destroy> renderer_;
  std::unique_ptr<SDL_Texture, Destroy> texture_;
  int picture_w_ = 0;
  int picture_h_ = 0;
};

}  // namespace machine::sdl
