#pragma once
// What a file needs that instantiates an engine class's Transfer body for the four transfers
// (CORVA_IMPLEMENT_OBJECT_SERIALIZE): the transfers themselves and their field traits.

#include "Runtime/Core/Objects/ObjectSerialize.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
