#include "tests/kit/failing_new.h"

#include <cstddef>
#include <new>

namespace {

bool armed = false;
int allowed_left = 0;

bool refuse() {
  if (!armed) return false;
  if (allowed_left == 0) return true;
  --allowed_left;
  return false;
}

}  // namespace

namespace test {

FailingNew::FailingNew(int allowed) {
  armed = true;
  allowed_left = allowed;
}

FailingNew::~FailingNew() { armed = false; }

}  // namespace test

// What the library's nothrow forms do, less the refusals: the throwing forms allocate, so the
// matching delete stays the library's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
