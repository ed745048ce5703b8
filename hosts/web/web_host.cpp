#include "hosts/web/web_host.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "hosts/realtime/dom_codes.h"
#include "hosts/web/page.h"
#include "machine/machine.h"

namespace hosts::web {

using machine::Machine;

namespace {

WebHost* page_host = nullptr;

// A square wave at full scale is harsh: a tenth of it is a modest, speaker-like level.
constexpr std::int16_t speaker_amplitude = 3277;

}  // namespace

WebHost::WebHost() { page_host = this; }
WebHost::~WebHost() { page_host = nullptr; }
WebHost* WebHost::of_page() { return page_host; }

void WebHost::pump(Machine& m, std::int64_t timeout_us) {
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
  // Alt+Enter's full screen is the page's, which must ask for it within the key's own event.
  key_input_.feed(batch, m);
}

void WebHost::show(const machine::Image& picture, const std::vector<bool>&, const machine::PixelRect& changed) {
  unshown_ = unshown_.united(changed);
  page_present(picture.rgba.data(), picture.width, picture.height, &unshown_);
}

void WebHost::speaker_changed(Machine& m, std::uint32_t hz) {
  if (!timeline_) return;
  timeline_->add(m.now_us(), hz);
  page_speaker_changed();
}

void WebHost::open_audio(int sample_rate) { timeline_.emplace(sample_rate, speaker_amplitude); }

bool WebHost::fill_audio(std::int16_t* out, std::size_t n) {
  if (!timeline_) {
    std::memset(out, 0, n * sizeof *out);
    return false;
  }
  timeline_->render(std::span<std::int16_t>(out, n));
  return std::any_of(out, out + n, [](std::int16_t s) { return s != 0; });
}

}  // namespace hosts::web
