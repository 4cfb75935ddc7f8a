#pragma once
// Moves the serialized fields of a managed script instance through one of the four transfers;
// what MonoBehaviour calls after its own fields.

#include "Runtime/Mono/ScriptingTypes.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class MonoScriptCache;
class PPtrRemapTransfer;
class TypeTreeBuilder;

// With a cache the script's published command list is used (built on first use); without one a
// temporary list is built for the call.
void TransferScriptFields(BinaryWriteTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache);
void TransferScriptFields(BinaryReadTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache);
void TransferScriptFields(PPtrRemapTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache);
void TransferScriptFields(TypeTreeBuilder& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache);
