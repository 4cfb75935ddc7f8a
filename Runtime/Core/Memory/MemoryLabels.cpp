#include "Runtime/Core/Memory/MemoryLabels.h"

#include "Runtime/Core/Memory/MemoryLabelVariables.h"

#define CORVA_MEMORY_LABEL_VARIABLE(name) int32_t g_MemLabel##name = 0;
CORVA_MEMORY_LABELS(CORVA_MEMORY_LABEL_VARIABLE)
#undef CORVA_MEMORY_LABEL_VARIABLE

namespace
{
// The list and the enumeration name the same labels in the same order.
enum ListedLabel
{
#define CORVA_MEMORY_LABEL_INDEX(name) kListed##name,
    CORVA_MEMORY_LABELS(CORVA_MEMORY_LABEL_INDEX)
#undef CORVA_MEMORY_LABEL_INDEX
    kListedCount
};
static_assert((int)kListedCount == (int)kMemLabelCount);
#define CORVA_MEMORY_LABEL_CHECK(name) static_assert((int)kListed##name == (int)kMem##name);
CORVA_MEMORY_LABELS(CORVA_MEMORY_LABEL_CHECK)
#undef CORVA_MEMORY_LABEL_CHECK

const char* const kLabelNames[kMemLabelCount] = {
#define CORVA_MEMORY_LABEL_NAME(name) #name,
    CORVA_MEMORY_LABELS(CORVA_MEMORY_LABEL_NAME)
#undef CORVA_MEMORY_LABEL_NAME
};

// Also a static initialiser of its own, for code that reads the variables before anything has
// allocated.
struct LabelVariablesAtStart
{
    LabelVariablesAtStart() { InitializeMemoryLabelVariables(); }
} g_LabelVariablesAtStart;
} // namespace

void InitializeMemoryLabelVariables()
{
#define CORVA_MEMORY_LABEL_FILL(name) g_MemLabel##name = kMem##name;
    CORVA_MEMORY_LABELS(CORVA_MEMORY_LABEL_FILL)
#undef CORVA_MEMORY_LABEL_FILL
}

const char* GetMemoryLabelName(int label)
{
    if (label < 0 || label >= kMemLabelCount)
        return "Custom";
    return kLabelNames[label];
}
