#include "hosts/terminal/output_pacer.h"

#include <algorithm>

namespace hosts::terminal {

void OutputPacer::start(std::vector<std::string> pieces) {
  for (std::string& p : pieces)
    if (!p.empty()) pieces_.push_back(std::move(p));
}

std::optional<std::string> OutputPacer::next(std::uint64_t now_us) {
  if (pieces_.empty()) return std::nullopt;
  if (!answered_) {
    std::string all(part_begin);
    for (const std::string& p : pieces_) all += p;
    pieces_.clear();
    all += part_end;
    return all;
  }
  // A piece past the window goes only onto an idle link.
  if (!in_flight_.empty() && in_flight_bytes_ + pieces_.front().size() > window_) return std::nullopt;
  std::string part(part_begin);
  const std::size_t empty = part.size();
  while (!pieces_.empty() &&
         (part.size() == empty ||
          (part.size() < part_bytes && in_flight_bytes_ + part.size() + pieces_.front().size() <= window_))) {
    part += pieces_.front();
    pieces_.pop_front();
  }
  part += part_end;
  part += status_request;
  ++unanswered_;
  if (in_flight_.empty()) last_answer_us_ = now_us;  // the link was idle until now
  in_flight_.push_back({part.size(), now_us});
  in_flight_bytes_ += part.size();
  return part;
}

void OutputPacer::answered(int count, std::uint64_t now_us) {
  unanswered_ = std::max(0, unanswered_ - count);
  if (count <= 0) return;
  // Only status requests are answered so: the terminal does answer them, if late.
  heard_ = answered_ = true;
  if (in_flight_.empty()) return;
  // The answers that came together are one sample of the link's rate: what they confirm, over
  // the time since the link began on the first of them. (Answers read late give a lower rate,
  // never a higher one.)
  const std::uint64_t since = std::max(in_flight_.front().sent_us, last_answer_us_);
  std::uint64_t bytes = 0;
  for (; count > 0 && !in_flight_.empty(); --count) {
    bytes += in_flight_.front().bytes;
    in_flight_bytes_ -= in_flight_.front().bytes;
    in_flight_.pop_front();
  }
  const std::uint64_t took_us = std::max<std::uint64_t>(now_us - std::min(now_us, since), 1000);
  const std::uint64_t rate = bytes * 1000000ull / took_us;
  // At most twice the window a sample, so one quick answer does not open it wide.
  window_ = std::clamp<std::size_t>(rate * window_time_us / 1000000, window_floor_bytes,
                                    std::min(window_ceiling_bytes, 2 * window_));
  last_answer_us_ = now_us;
}

std::optional<std::uint64_t> OutputPacer::deadline() const {
  if (!answered_ || in_flight_.empty()) return std::nullopt;
  return std::max(in_flight_.front().sent_us, last_answer_us_) + (heard_ ? answer_timeout_us : first_answer_timeout_us);
}

void OutputPacer::expire(std::uint64_t now_us) {
  if (const auto d = deadline(); d && now_us >= *d) {
    answered_ = false;  // it stopped answering: back-pressure alone from now on
    unanswered_ = 0;
    in_flight_.clear();
    in_flight_bytes_ = 0;
  }
}

void OutputPacer::drop() {
  pieces_.clear();
  in_flight_.clear();
  in_flight_bytes_ = 0;
}

std::vector<std::string> split_frame(std::string_view frame, std::size_t bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (frame[i] != '\x1b') continue;
    const char next = i + 1 < frame.size() ? frame[i + 1] : '\0';
    if (in_string) {
      if (next == '\\') in_string = false;
      continue;
    }
    if (i - start >= bytes) {
      out.emplace_back(frame.substr(start, i - start));
      start = i;
    }
    if (next == 'P' || next == '_' || next == ']') in_string = true;
  }
  if (start < frame.size()) out.emplace_back(frame.substr(start));
  return out;
}

}  // namespace hosts::terminal
