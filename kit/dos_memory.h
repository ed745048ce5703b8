// The kit's objects live in the program's DOS memory (pc.h), as everything a program allocated
// did: made with new (std::nothrow) (none when there is no room) and destroyed with delete, and
// taken back by DOS with the rest of the program's memory when its run ends before their delete.
// One in storage of its own is built there with placement new.
#pragma once

#include <cstddef>
#include <new>

#include "machine/pc.h"

struct InDosMemory {
  static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return pc::mem_alloc(bytes); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* block) noexcept { pc::mem_free(block); }
  static void operator delete(void* block, const std::nothrow_t&) noexcept { pc::mem_free(block); }
  static void operator delete(void*, void*) noexcept {}
};
