#include "hosts/web/web_frontend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "machine/codepage.h"
#include "hosts/realtime/dom_codes.h"
#include "hosts/web/page.h"
#include "machine/machine.h"
#include "machine/raster.h"

namespace machine::web {

namespace {

WebFrontend* page_frontend = nullptr;

// A square wave at full scale is harsh: a tenth of it is a modest, speaker-like level.
constexpr std::int16_t speaker_amplitude = 3277;

// The bounding rectangle of the pixels that differ between two pictures of the same size (all of
// `after` for pictures of different sizes).
DirtyRect changed_rect(const Image& before, const Image& after) {
  if (before.width != after.width || before.height != after.height) return {0, 0, after.width, after.height};
  const auto row_bytes = static_cast<std::size_t>(after.width) * 4;
  int top = after.height, bottom = -1, left = after.width, right = -1;
  for (int y = 0; y < after.height; ++y) {
    const std::uint8_t* a = &before.rgba[y * row_bytes];
    const std::uint8_t* b = &after.rgba[y * row_bytes];
    if (std::memcmp(a, b, row_bytes) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int x0 = 0, x1 = after.width - 1;
    while (std::memcmp(a + x0 * 4, b + x0 * 4, 4) == 0) ++x0;
    while (std::memcmp(a + x1 * 4, b + x1 * 4, 4) == 0) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

WebFrontend::WebFrontend() { page_frontend = this; }
WebFrontend::~WebFrontend() { page_frontend = nullptr; }
WebFrontend* WebFrontend::of_page() { return page_frontend; }

void WebFrontend::pump(Machine& m, std::int64_t timeout_us) {
  if (timeout_us != 0 && keys_.empty() && !focus_lost_)
    page_sleep(timeout_us < 0 ? -1.0 : static_cast<double>((timeout_us + 999) / 1000));

  // One batch: each press with the text its key typed right after it, as KeyInput takes them.
  std::vector<realtime::KeyEvent> batch;
  if (focus_lost_) {
    focus_lost_ = false;
    for (std::uint16_t usage = 0; usage < hid::usage_count; ++usage)
      if (down_[usage]) batch.push_back(realtime::KeyEvent::release(usage));
    down_.reset();
  }
  for (PageKey& k : keys_) {
    const std::uint16_t usage = realtime::hid_usage_of_code(k.code);
    if (usage != 0 && usage < hid::usage_count) down_[usage] = k.down;
    if (!k.down) {
      batch.push_back(realtime::KeyEvent::release(usage, k.mods));
      continue;
    }
    batch.push_back(realtime::KeyEvent::press(usage, k.mods, k.repeat));
    // A named key ("Enter", "Shift") or a dead key types nothing beyond US-ASCII: KeyInput drops it.
    batch.push_back(realtime::KeyEvent::typed(std::move(k.key)));
  }
  keys_.clear();
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const realtime::KeyEvent* next = i + 1 < batch.size() ? &batch[i + 1] : nullptr;
    // Alt+Enter's full screen is the page's, which must ask for it within the key's own event.
    if (key_input_.feed(batch[i], next, m).took_next) ++i;
  }
}

bool WebFrontend::present(Machine& m) {
  realtime::VisibleState now = realtime::visible_state(m);
  if (now == shown_) return true;
  Image picture = render(m);
  const DirtyRect changed = changed_rect(picture_, picture);
  if (changed.w > 0) page_present(picture.rgba.data(), picture.width, picture.height, changed);
  picture_ = std::move(picture);
  shown_ = std::move(now);
  ++presents_;
  return true;
}

std::uint64_t WebFrontend::next_wake_us(const Machine& m) const {
  return realtime::next_phase_change_us(shown_, m.now_us());
}

void WebFrontend::speaker_changed(Machine& m, std::uint32_t hz) {
  if (!timeline_) return;
  timeline_->add(m.now_us(), hz);
  page_speaker_changed();
}

void WebFrontend::console_output(Machine&, std::string_view bytes) {
  const std::string text = codepage::console_text(bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WebFrontend::open_audio(int sample_rate) { timeline_.emplace(sample_rate, speaker_amplitude); }

bool WebFrontend::fill_audio(std::int16_t* out, std::size_t n) {
  if (!timeline_) {
    std::memset(out, 0, n * sizeof *out);
    return false;
  }
  timeline_->render(std::span<std::int16_t>(out, n));
  return std::any_of(out, out + n, [](std::int16_t s) { return s != 0; });
}

}  // namespace machine::web
