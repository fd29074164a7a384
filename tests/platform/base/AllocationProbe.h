// Records the largest single request made through operator new, so tests can show that a huge announced
// length was refused before anything that large was allocated.
#pragma once

#include <cstddef>

void ResetLargestAllocation();
std::size_t LargestAllocation();
