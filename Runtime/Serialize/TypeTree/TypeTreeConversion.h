#pragma once
// Rewrites an object's bytes stored under an older field layout into the layout the running code
// reads. The stored type tree says where each stored field lies; fields of the current tree are
// matched by name, then by their older names (the field-rename table, keyed by the type that holds
// the field), and their bytes copied over. Fields the stored data lacks get zeros, empty arrays and
// empty texts; stored fields the current layout lacks are dropped. A field stored with another
// type than the current one (after the type-name conversions) is refused, naming the field, and so
// is stored data that does not fit its tree.
// Both sides are in the running platform's byte order; alignment is relative to the object's start.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

class TypeTree;

bool ConvertToCurrentLayout(const TypeTree& stored, const UInt8* bytes, size_t size, const TypeTree& current,
                            std::vector<UInt8>& out, std::string& error);
