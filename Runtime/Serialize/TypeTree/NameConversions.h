#pragma once
// Tables of renamed fields and converted type names, kept from start-up to shut-down for the
// readers of older type trees. The tables keep the text pointers they are given (literals).

#include <vector>

void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName);
void RegisterTypeNameConversion(const char* oldTypeName, const char* newTypeName);
void RegisterBuiltinFieldRenames();
void RegisterBuiltinTypeNameConversions();
void ClearNameConversions();

// Old names of a field, in byte order.
std::vector<const char*> GetFieldRenames(const char* className, const char* newFieldName);
// New type names of an old one, in registration order.
std::vector<const char*> GetTypeNameConversions(const char* oldTypeName);
