/*
 * Draws the machine's picture in a desktop window through an SDL renderer. show uploads the pixels
 * into a streaming texture and draws it; redraw repeats the drawing from that texture, so callers
 * need not keep the pixels. compose only fills the back buffer and draw also presents it, which
 * lets read_back fetch the pixels in between. The texture and the stored picture size change
 * together, and until the first picture arrives there is only black.
 */
#include "machine/frontends/sdl/window.h"

#include <stdexcept>

#include "machine/video.h"

namespace machine::sdl {

namespace {

// A character cell is 9 by 16 pixels: the 720x400 text screen is 80 cells by 25.
constexpr int text_w = text_columns * 9;
constexpr int text_h = text_rows * 16;

// Has to follow the failed call directly, because SDL_GetError gives the message of the latest SDL
// error.
[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

}  // namespace

Window::Window(const std::string& title) {
  SDL_Rect usable{0, 0, 0, 0};
  // When the display's usable area cannot be had, the window opens at 1x.
  const int scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? initial_scale(usable.w, usable.h, text_w, text_h) : 1;
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, text_w * scale,
                                 text_h * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) fail("cannot open a window");
  // No vertical sync: a present must not hold the machine up to the host's refresh rate, which
  // is not the VGA's 70 Hz.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) fail("cannot draw in the window");
  // Sharp pixels when scaled by a whole number.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

void Window::show(const Image& picture) {
  if (!texture_ || picture.width != picture_w_ || picture.height != picture_h_) {
    // SDL fixes a texture's scaling quality at its creation, so the hint set in the constructor
    // has to come before this. A texture's size is fixed too, hence a new one whenever the
    // picture's size changes.
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     picture.width, picture.height));
    if (!texture_) fail("cannot make the picture's texture");
    picture_w_ = picture.width;
    picture_h_ = picture.height;
  }
  // The last argument is the length of a row in bytes, at 4 bytes a pixel: 2880 for a picture 720
  // wide.
  SDL_UpdateTexture(texture_.get(), nullptr, picture.rgba.data(), picture.width * 4);
  draw();
}

void Window::redraw() {
  if (texture_) draw();
}

Rect Window::picture_rect() const {
  int w = 0, h = 0;
  // Asked of the renderer because this is in pixels; on a high-density display the window's own
  // size may be a smaller number.
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return fit_picture(w, h, picture_w_, picture_h_);
}

void Window::compose() {
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (!texture_) return;
  const Rect r = picture_rect();
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dst);
}

void Window::draw() {
  compose();
  SDL_RenderPresent(renderer_.get());
}

bool Window::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit and shares one with SDL_WINDOW_FULLSCREEN,
  // so the masked flags are compared with the whole value, not with zero.
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::toggle_fullscreen() {
  const bool on = !fullscreen();
  SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  redraw();
}

Image Window::read_back() {
  // What a present leaves in the back buffer is undefined, so the picture is drawn again first.
  compose();
  Image img;
  SDL_GetRendererOutputSize(renderer_.get(), &img.width, &img.height);
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  const int read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4);
  SDL_RenderPresent(renderer_.get());
  if (read != 0) fail("cannot read the window back");
  return img;
}

}  // namespace machine::sdl
