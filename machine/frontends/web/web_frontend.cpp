/*
 * Connects the machine to a browser page, with key events coming in and pictures and speaker
 * samples going out. Keys wait in keys_ until pump has deliver turn them into scan codes or
 * character bytes. wait_until, key_check and wait_for_key keep the machine's time in step with
 * clock_ and look for a changed picture at most once a frame. Sound needs open_audio first: until
 * then speaker changes are dropped and fill_audio writes silence.
 */
#include "machine/frontends/web/web_frontend.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "machine/codepage.h"
#include "machine/crt.h"
#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/frontends/web/page.h"

namespace machine::web {

namespace {

// The frontend that of_page hands out, null while there is none. Only one should live at a time: a
// second would replace the first here, and the end of either clears the pointer.
WebFrontend* page_frontend = nullptr;

// A tenth of full scale: a modest, speaker-like level.
constexpr std::int16_t speaker_amplitude = 3277;

// Interim: the key's place to its set-1 make code (0xE0 in front for the grey keys).
struct Place {
  std::uint8_t code;
  bool grey;
};
const std::map<std::string, Place>& places() {
  static const std::map<std::string, Place> table = [] {
    std::map<std::string, Place> t;
    // letters and codes are paired by index, so both must keep the same order and length: index 0
    // makes KeyQ 0x10, index 25 makes KeyM 0x32.
    const char* letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
    const std::uint8_t codes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20,
                                  0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    for (int i = 0; i < 26; ++i) t[std::string("Key") + letters[i]] = {codes[i], false};
    // Digit1 gets 0x02 and Digit9 0x0A. Digit0 comes after 9 with 0x0B, so it has a line of its
    // own.
    for (int i = 1; i <= 9; ++i) t["Digit" + std::to_string(i)] = {static_cast<std::uint8_t>(1 + i), false};
    t["Digit0"] = {0x0B, false};
    // F1 gets 0x3B and F10 0x44.
    for (int i = 1; i <= 10; ++i) t["F" + std::to_string(i)] = {static_cast<std::uint8_t>(0x3A + i), false};
    t["Escape"] = {0x01, false};
    t["Backspace"] = {0x0E, false};
    t["Tab"] = {0x0F, false};
    t["Enter"] = {0x1C, false};
    t["Space"] = {0x39, false};
    t["ShiftLeft"] = {0x2A, false};
    t["ShiftRight"] = {0x36, false};
    t["ControlLeft"] = {0x1D, false};
    t["AltLeft"] = {0x38, false};
    t["AltRight"] = {0x38, true};
    t["ArrowUp"] = {0x48, true};
    t["ArrowDown"] = {0x50, true};
    t["ArrowLeft"] = {0x4B, true};
    t["ArrowRight"] = {0x4D, true};
    t["Home"] = {0x47, true};
    t["End"] = {0x4F, true};
    t["PageUp"] = {0x49, true};
    t["PageDown"] = {0x51, true};
    return t;
  }();
  return table;
}

bool beyond_ascii(const std::string& s) {
  // In UTF-8 each byte of a character beyond ASCII is 0x80 or more. Without the cast such a byte
  // would be negative where char is signed, and the test would miss it.
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

WebFrontend::WebFrontend() { page_frontend = this; }
WebFrontend::~WebFrontend() { page_frontend = nullptr; }
WebFrontend* WebFrontend::of_page() { return page_frontend; }

void WebFrontend::deliver(Machine& m) {
  while (!keys_.empty()) {
    PageKey k = std::move(keys_.front());
    // Taken off the queue before it is sent, since a keyboard handler run by the scan code may let
    // time pass and come back to this queue.
    keys_.pop_front();
    keys_seen_ = true;
    auto held = std::find(held_back_.begin(), held_back_.end(), k.code);
    if (!k.down) {
      // held_back_ lists the keys whose press went in as a character and not as a scan code. Their
      // release is swallowed, or the machine would see a key go up that never went down.
      if (held != held_back_.end()) {
        held_back_.erase(held);
        continue;
      }
    } else if (beyond_ascii(k.key) && !m.keyboard_hooked()) {
      // With no keyboard handler hooked, the character goes straight into the byte queue in code
      // page 852: "ą" is queued as 0xA5. A result below 0x20 or equal to 0x7F is not queued, but
      // the key is held back all the same.
      std::size_t i = 0;
      const int b = codepage::cp852_byte(codepage::next_utf8(k.key, i));
      if (b >= 0x20 && b != 0x7F) m.keyboard().push(static_cast<std::uint8_t>(b));
      // A held key can send several presses but one release, which removes one entry, so the key
      // is listed once.
      if (held == held_back_.end()) held_back_.push_back(k.code);
      continue;
    }
    if (k.down && k.code == "Enter" && (k.modifiers & 4)) continue;
    auto p = places().find(k.code);
    if (p == places().end()) continue;
    if (p->second.grey) m.keyboard_scan(0xE0);
    // A release is the make code with bit 7 set: Enter sends 0x1C and then 0x9C, ArrowUp sends
    // 0xE0 0x48 and then 0xE0 0xC8.
    m.keyboard_scan(k.down ? p->second.code : static_cast<std::uint8_t>(p->second.code | 0x80));
  }
}

void WebFrontend::pump(Machine& m, std::int64_t timeout_us) {
  // Keys already queued are delivered without sleeping. The timeout goes on in milliseconds, so
  // 1500 us becomes 1.5, and a negative one is passed as -1.
  if (timeout_us != 0 && keys_.empty()) page_sleep(timeout_us < 0 ? -1.0 : static_cast<double>(timeout_us) / 1000.0);
  deliver(m);
}

void WebFrontend::present_if_due(Machine& m) {
  const std::uint64_t frame = crt::frame_at(m.now_us());
  if (frame == presented_frame_) {
    // This frame has had its look; next_wake_us now ends a sleep at the next frame's start so that
    // later changes get shown.
    present_left_ = true;
    return;
  }
  present_left_ = false;
  presented_frame_ = frame;
  sdl::VisibleState now = sdl::visible_state(m);
  if (now == shown_) return;
  const Image picture = render(m);
  page_present(picture.rgba.data(), picture.width, picture.height);
  shown_ = std::move(now);
}

std::uint64_t WebFrontend::next_wake_us(const Machine& m) const {
  // Phase changes are reckoned from the state last shown, as that is what the page has on it.
  std::uint64_t wake = sdl::next_phase_change_us(shown_, m.now_us());
  if (present_left_) wake = std::min(wake, sdl::frame_start_us(crt::frame_at(m.now_us()) + 1));
  return wake;
}

void WebFrontend::wait_until(Machine& m, std::uint64_t until_us) {
  present_if_due(m);
  for (;;) {
    const std::uint64_t now = clock_.now_us();
    if (now >= until_us) break;
    m.advance_to(now);
    const std::uint64_t wake = std::min(until_us, next_wake_us(m));
    pump(m, static_cast<std::int64_t>(wake > now ? wake - now : 0));
    m.advance_to(std::min(clock_.now_us(), until_us));
    if (clock_.now_us() < until_us) present_if_due(m);
  }
  // The loop can end with clock_ already past the wanted time; the machine is still put exactly at
  // until_us.
  m.advance_to(until_us);
  clock_.settle(until_us);
}

void WebFrontend::key_check(Machine& m) {
  m.advance_to(clock_.now_us());
  pump(m, 0);
  present_if_due(m);
}

void WebFrontend::wait_for_key(Machine& m) {
  for (;;) {
    m.advance_to(clock_.now_us());
    present_if_due(m);
    if (m.keyboard().has_byte()) return;
    const std::uint64_t now = clock_.now_us();
    const std::uint64_t wake = next_wake_us(m);
    keys_seen_ = false;
    // A wake time already past gives 1 us and not 0, because pump skips page_sleep for a zero
    // timeout and this loop would then spin.
    pump(m, wake == sdl::never ? -1 : static_cast<std::int64_t>(wake > now ? wake - now : 1));
    // Releases count as well, so the return does not promise a queued byte and the caller has to
    // look again.
    if (keys_seen_) return;
  }
}

void WebFrontend::speaker_changed(Machine& m, std::uint32_t hz) {
  if (!timeline_) return;
  timeline_->add(m.now_us(), hz);
  page_speaker_changed();
}

// A second call replaces the timeline, and the changes held in the old one go with it.
void WebFrontend::open_audio(int sample_rate) { timeline_.emplace(sample_rate, speaker_amplitude); }

bool WebFrontend::fill_audio(std::int16_t* out, std::size_t n) {
  if (!timeline_) {
    std::memset(out, 0, n * sizeof *out);
    return false;
  }
  timeline_->render(std::span<std::int16_t>(out, n));
  // True when at least one of the n samples is not zero, which tells the caller silence from
  // sound.
  return std::any_of(out, out + n, [](std::int16_t s) { return s != 0; });
}

}  // namespace machine::web
