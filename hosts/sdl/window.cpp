/*
 * Keeps the last picture drawn in an SDL window's own surface. show() and redraw() both end in
 * draw(), which places the picture, writes its rows in the surface's pixel format and sends the
 * result to the display; an empty list of changed rows means everything, black border included.
 * Uneven scales go through draw_sharp(), the others through nearest-pixel copying. surface()
 * notices when SDL has handed out another surface and fills it before use. The picture itself is
 * only pointed to, so it must outlive the drawing.
 */
#include "hosts/sdl/window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "machine/video.h"

namespace hosts::sdl {

using machine::Image;

namespace {

constexpr int text_w = machine::text_columns * 9;
constexpr int text_h = machine::text_rows * 16;

[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

// The surface's pixels for as long as it lives, locked where SDL wants that.
class SurfaceLock {
 public:
  // s_ is set only when a lock was really taken, so the destructor unlocks just that; a surface
  // that needs no lock leaves it null.
  explicit SurfaceLock(SDL_Surface* s) : s_(SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0 ? s : nullptr) {}
  ~SurfaceLock() {
    if (s_) SDL_UnlockSurface(s_);
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  SDL_Surface* s_;
};

// One row of `width` pixels of `bpp` bytes scaled out to column.size() pixels: surface column x
// takes the row's pixel column[x].
void scale_row(const std::uint8_t* row, int bpp, const std::vector<int>& column, std::uint8_t* out) {
  // A constant size of four lets the compiler make each copy a plain load and store, and memcpy,
  // unlike a pointer cast, asks for no alignment.
  if (bpp == 4) {
    std::uint32_t px;
    for (std::size_t x = 0; x < column.size(); ++x) {
      std::memcpy(&px, row + static_cast<std::size_t>(column[x]) * 4, 4);
      std::memcpy(out + x * 4, &px, 4);
    }
    return;
  }
  for (std::size_t x = 0; x < column.size(); ++x)
    std::memcpy(out + x * bpp, row + static_cast<std::size_t>(column[x]) * bpp, static_cast<std::size_t>(bpp));
}

// Whether a window manager that carries out full-screen requests (one that follows the desktop
// conventions and says so on the root window) runs; on other video drivers than X11, the
// display's own system does it.
bool window_manager_present(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BROLIK_HAVE_XLIB)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // True here sends set_fullscreen() down SDL's own full-screen path.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // True as the last argument looks the atom up without creating it, so None means that no client
  // has named it on this server.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                     &count, &after, &data);
  const bool found = got == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace

Window::Window(const std::string& title, const WindowOptions& options) : fit_(options.fit) {
  // The surface as plain memory copied to the display, not an OpenGL texture: the scaling is
  // ours, and where OpenGL is rendered in software it would cost far more memory and time than
  // the copy. A user's SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int scale = options.scale;
  SDL_Rect usable{0, 0, 0, 0};
  const bool know_usable = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  // Without usable bounds nothing can be checked: an unset scale becomes 1 and one asked for is
  // kept as it is.
  if (scale <= 0) {
    scale = know_usable ? initial_scale(usable.w, usable.h, text_w, text_h) : 1;
  } else if (know_usable) {
    const int fits = fitting_scale(scale, usable.w, usable.h, text_w, text_h);
    if (fits < scale)
      scale_note_ = "--scale " + std::to_string(scale) + " (" + std::to_string(text_w * scale) + "x" +
                    std::to_string(text_h * scale) + ") does not fit the display's " + std::to_string(usable.w) + "x" +
                    std::to_string(usable.h) + ": the window opens at scale " + std::to_string(fits) + " (" +
                    std::to_string(text_w * fits) + "x" + std::to_string(text_h * fits) + ")";
    scale = fits;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, text_w * scale,
                                 text_h * scale, flags));
  if (!window_) fail("cannot open a window");
  if (options.fullscreen) set_fullscreen(true);
  // Makes a window that cannot be drawn in fail at construction; show() and redraw() pass over a
  // missing surface in silence.
  if (!surface()) fail("cannot draw in the window");
}

SDL_Surface* Window::surface(bool* drawn_in_full) {
  SDL_Surface* s = SDL_GetWindowSurface(window_.get());
  // The size is compared as well as the pointer, since a new surface can be allocated at the
  // address of the old one.
  const bool fresh = s && (s != drawn_ || s->w != drawn_w_ || s->h != drawn_h_);
  if (fresh) {
    drawn_ = s;
    drawn_w_ = s->w;
    drawn_h_ = s->h;
    draw(s, {});
  }
  if (drawn_in_full) *drawn_in_full = fresh;
  return s;
}

void Window::show(const Image& picture, const std::vector<bool>& changed_rows) {
  picture_ = &picture;
  // The picture is updated in place, so picture_ may already point to it with its new size; only
  // these separate copies can reveal the change.
  if (picture.width != shown_w_ || picture.height != shown_h_) {
    shown_w_ = picture.width;
    shown_h_ = picture.height;
    redraw();
    return;
  }
  // This also stops an empty list, which draw() would take as a request to draw everything.
  if (std::find(changed_rows.begin(), changed_rows.end(), true) == changed_rows.end()) return;
  bool drawn_in_full = false;
  SDL_Surface* s = surface(&drawn_in_full);
  if (s && !drawn_in_full) draw(s, changed_rows);
}

void Window::redraw() {
  // Does not go through surface(), which draws only when the surface is new; an uncovered window
  // has to be drawn on the same one too. Recording it here spares the next surface() call a second
  // full draw.
  if (SDL_Surface* s = SDL_GetWindowSurface(window_.get())) {
    drawn_ = s;
    drawn_w_ = s->w;
    drawn_h_ = s->h;
    draw(s, {});
  }
}

void Window::draw(SDL_Surface* s, const std::vector<bool>& changed) {
  const bool all = changed.empty();
  const machine::PixelRect r = place(s->w, s->h);
  const int bpp = s->format->BytesPerPixel;
  rects_.clear();
  // The row copies below reach only the picture's rectangle, so the border is painted here, and
  // only in a full draw.
  if (all) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  {
    SurfaceLock lock(s);
    if (sharp(r)) {
      draw_sharp(s, r, changed);
    } else if (picture_ && r.w > 0 && r.h > 0) {
      const Image& picture = *picture_;
      column_.resize(static_cast<std::size_t>(r.w));
      // Surface column x reads picture column x * width / r.w, rounded down: with 320 columns over
      // 640, x = 5 reads column 2. The product is taken in long long so that it cannot overflow an
      // int.
      for (int x = 0; x < r.w; ++x)
        column_[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * picture.width / r.w);
      row_.resize(static_cast<std::size_t>(picture.width) * bpp);
      auto* pixels = static_cast<std::uint8_t*>(s->pixels);
      const std::size_t out_bytes = static_cast<std::size_t>(r.w) * bpp;
      int last_src = -1;
      const std::uint8_t* last_out = nullptr;
      for (int y = 0; y < r.h; ++y) {
        const int src = static_cast<int>(static_cast<long long>(y) * picture.height / r.h);
        if (!all && !changed[static_cast<std::size_t>(src)]) continue;
        std::uint8_t* out = pixels + static_cast<std::size_t>(r.y + y) * s->pitch + static_cast<std::size_t>(r.x) * bpp;
        // src never falls as y grows, so surface rows with the same source are neighbours. With
        // 200 rows over 600, y = 0, 1 and 2 all read row 0: the first is converted and scaled, the
        // other two are copied from it.
        if (src == last_src) {
          std::memcpy(out, last_out, out_bytes);  // the row below a scaled row repeats it
        } else {
          // Converted before scaling, so each picture pixel is converted once however many surface
          // pixels it fills.
          SDL_ConvertPixels(picture.width, 1, SDL_PIXELFORMAT_RGBA32,
                            &picture.rgba[static_cast<std::size_t>(src) * picture.width * 4], picture.width * 4,
                            s->format->format, row_.data(), picture.width * bpp);
          scale_row(row_.data(), bpp, column_, out);
          last_src = src;
          last_out = out;
        }
        // Adjoining rows grow the last rectangle: rows 10, 11, 12 and 20 give one of height 3 at
        // 10 and one of height 1 at 20.
        if (!rects_.empty() && rects_.back().y + rects_.back().h == r.y + y)
          ++rects_.back().h;
        else
          rects_.push_back(SDL_Rect{r.x, r.y + y, r.w, 1});
      }
    }
  }
  // The block above has closed, so the surface is unlocked again before SDL sends it. A partial
  // draw that touched no row sends nothing.
  if (all)
    SDL_UpdateWindowSurface(window_.get());
  else if (!rects_.empty())
    SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(), static_cast<int>(rects_.size()));
}

machine::PixelRect Window::place(int w, int h) const {
  const int pw = picture_width(), ph = picture_height();
  return fit_ ? fill_picture(w, h, pw, ph) : fit_picture(w, h, pw, ph);
}

bool Window::sharp(const machine::PixelRect& r) const {
  const int pw = picture_width(), ph = picture_height();
  if (!fit_ || pw <= 0 || ph <= 0 || r.w < pw || r.h < ph) return false;
  // A 640x400 picture in 1280x800 scales by 2 both ways and is drawn by plain copying. In 1280x960
  // the height leaves a remainder, and in 1280x1200 the factors are 2 and 3, so both are drawn
  // sharply.
  return r.w % pw != 0 || r.h % ph != 0 || r.w / pw != r.h / ph;
}

// Only called with a picture shown (sharp() is false without one).
void Window::draw_sharp(SDL_Surface* s, const machine::PixelRect& r, const std::vector<bool>& changed) {
  const Image& picture = *picture_;
  const bool all = changed.empty();
  const int bpp = s->format->BytesPerPixel;
  // Returns early while the sizes stay the same, so the taps are worked out again only after a
  // change of size.
  sharp_.resize(picture.width, picture.height, r.w, r.h);
  sharp_row_.resize(static_cast<std::size_t>(r.w) * 4);
  auto* pixels = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < r.h; ++y) {
    const int src = sharp_.first_row(y);
    // A surface row may mix two picture rows, and a change in either makes it stale: with 2 rows
    // over 3, the middle one reads both. The bound on src + 1 keeps the last picture row from
    // looking past the flags.
    const bool stale =
        all || changed[static_cast<std::size_t>(src)] ||
        (src + 1 < picture.height && sharp_.reads(y, src + 1) && changed[static_cast<std::size_t>(src + 1)]);
    if (!stale) continue;
    sharp_.row(picture, y, sharp_row_.data());
    std::uint8_t* out = pixels + static_cast<std::size_t>(r.y + y) * s->pitch + static_cast<std::size_t>(r.x) * bpp;
    // Mixing needs the colours as separate bytes in a known order, so here the conversion comes
    // after the scaling.
    SDL_ConvertPixels(r.w, 1, SDL_PIXELFORMAT_RGBA32, sharp_row_.data(), r.w * 4, s->format->format, out, r.w * bpp);
    if (!rects_.empty() && rects_.back().y + rects_.back().h == r.y + y)
      ++rects_.back().h;
    else
      rects_.push_back(SDL_Rect{r.x, r.y + y, r.w, 1});
  }
}

// May draw: surface() fills a replaced surface first. Without a surface the rectangle is a default
// one.
machine::PixelRect Window::picture_rect() {
  SDL_Surface* s = surface();
  return s ? place(s->w, s->h) : machine::PixelRect{};
}

bool Window::fullscreen() const {
  return covering_display_ ||
         (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::toggle_fullscreen() { set_fullscreen(!fullscreen()); }

void Window::set_fullscreen(bool on) {
  if (on == fullscreen()) return;
  SDL_Window* w = window_.get();
  // Reached only with `on` false, as fullscreen() is true while the display is covered and an
  // equal request has already returned.
  if (covering_display_) {
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowSize(w, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    covering_display_ = false;
  } else if (on && !window_manager_present(w)) {
    SDL_Rect display{0, 0, 0, 0};
    // A failed display index is negative and falls back to display 0. Without bounds the call
    // returns before anything is altered, cursor included.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &display) != 0) return;
    // Place and size are saved before the first change to the window, because leaving full screen
    // restores exactly these values.
    SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, display.x, display.y);
    SDL_SetWindowSize(w, display.w, display.h);
    covering_display_ = true;
  } else {
    SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  // The surface may have another size now, so the picture is placed and drawn afresh.
  redraw();
}

Image Window::read_back() {
  // Going through surface() ensures that a replaced surface holds the picture before it is read.
  SDL_Surface* s = surface();
  if (!s) fail("cannot read the window back");
  Image img;
  img.width = s->w;
  img.height = s->h;
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  SurfaceLock lock(s);
  // Surface rows are s->pitch bytes apart and may be padded; the image's rows follow each other at
  // width * 4.
  if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                        img.width * 4) != 0)
    fail("cannot read the window back");
  return img;
}

}  // namespace hosts::sdl
