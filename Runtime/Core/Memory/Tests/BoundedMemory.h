#pragma once
// Runs a reader's hostile case with its memory bounded, to show that the reader refuses from the
// header or the running count before it allocates what the input claims. In a plain build the case
// runs in a forked child whose data size (every private writable mapping: the heap and large blocks
// alike) is capped at what it holds now plus the cap, so an allocation of the claim fails there. In
// an AddressSanitizer build, where such a cap does not work (its shadow memory and allocator live
// outside it), the case runs in this process and the allocator's hooks track the largest total held
// at once, which must stay below the cap.
#include <cstddef>
#include <functional>
#include <string>

namespace BoundedMemory
{
// The case answers the empty text when the reader behaved (refused, with the message it must
// give), else what was wrong. Returned: the empty text, or the case's text, or how memory went past
// the cap (a failed allocation, a peak above it, the child's death).
std::string Run(size_t capBytes, const std::function<std::string()>& hostileCase);
// True when this build checks the allocator's peak instead of a data-size cap.
bool WatchesPeak();
} // namespace BoundedMemory
