#pragma once

namespace ravik::test {

/// Heap allocations made through operator new since the program started. A test program that
/// calls it gets the counting operator new of AllocationCounter.cpp linked in; others keep the
/// standard one.
long allocationCount();

} // namespace ravik::test
