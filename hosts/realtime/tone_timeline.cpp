/*
 * Queues timed speaker changes and plays them while samples are filled. Each pass of render() asks
 * place() for the sample of the oldest change, then either applies it to the wave or renders up to
 * it. The anchor and the sample count carry over between buffers.
 */
#include "hosts/realtime/tone_timeline.h"

#include <algorithm>

namespace hosts::realtime {

void ToneTimeline::add(std::uint64_t t_us, std::uint32_t hz) {
  if (changes_.size() >= max_changes) changes_.pop_front();
  changes_.push_back({t_us, hz});
}

std::uint64_t ToneTimeline::place(const Change& c, std::uint64_t now) {
  const auto rate = static_cast<std::uint64_t>(wave_.sample_rate());
  bool anchor = !anchored_ || c.t_us < anchor_us_ || c.t_us > last_us_ + new_anchor_after_us;
  std::uint64_t at = 0;
  if (!anchor) {
    // Measured from the anchor, not the previous change, so rounding does not add up: at 44100 Hz,
    // 50000 us gives 2205 samples.
    at = anchor_sample_ + (c.t_us - anchor_us_) * rate / 1000000;
    anchor = at < now || at > now + max_lead_ms * rate / 1000;
  }
  if (anchor) {
    anchored_ = true;
    anchor_us_ = c.t_us;
    anchor_sample_ = now + anchor_lead_ms * rate / 1000;
    last_us_ = c.t_us;  // decided once: the change is not anchored again while it waits
    at = anchor_sample_;
  }
  return at;
}

void ToneTimeline::render(std::span<std::int16_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    std::size_t until = out.size();
    if (!changes_.empty()) {
      const Change c = changes_.front();
      const std::uint64_t at = place(c, sample_ + done);
      // place() never answers earlier than `now`, so the subtraction below cannot wrap.
      if (at <= sample_ + done) {
        wave_.set_frequency(c.hz);
        last_us_ = c.t_us;
        changes_.pop_front();
        continue;
      }
      until = static_cast<std::size_t>(std::min<std::uint64_t>(at - sample_, out.size()));
    }
    wave_.render(out.subspan(done, until - done));
    done = until;
  }
  sample_ += out.size();
}

}  // namespace hosts::realtime
