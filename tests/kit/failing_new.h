// Makes the nothrow forms of operator new (scalar and array) fail for a while, to test what the
// kit does when an object or a buffer cannot be had. Only this test binary replaces them; while no
// FailingNew is alive they allocate as usual.
#pragma once

namespace test {

class FailingNew {
 public:
  // The next `allowed` nothrow allocations succeed, every one after them fails.
  explicit FailingNew(int allowed);
  ~FailingNew();
  FailingNew(const FailingNew&) = delete;
  FailingNew& operator=(const FailingNew&) = delete;
};

}  // namespace test
