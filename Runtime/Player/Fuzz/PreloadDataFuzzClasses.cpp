// Linked beside the serialized-file fuzzer to add the preload list to the classes it reads:
// the registration runs before the fuzzer's first input registers the rest.

#include "Runtime/Player/Preload/PreloadData.h"

namespace
{
const bool kPreloadDataRegistered = (RegisterPreloadDataClass(), true);
} // namespace
