#pragma once
// The ID-to-name map ("m_TOS") that avatars and animator controllers keep, as a map field of
// (UInt32, string) pairs in ascending key order. Reading checks the entry count against the bytes
// left (an entry takes at least 8) before anything is allocated, and keeps the first name of a key;
// a refused count logs one error naming the owner (its kind and name) and fails the transfer.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Logging/EngineLog.h"

template <class TransferFunction>
void TransferTOSMap(TransferFunction& transfer, std::map<UInt32, std::string>& tos, const char* ownerKind,
                    const char* ownerName, int ownerInstanceID)
{
    constexpr size_t kMinimumEntryBytes = 8;
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField("m_TOS", "map", &tos, 0);
        transfer.BeginArray("Array", "Array", &tos, 0);
        transfer.BeginField("data", "pair", nullptr, 0);
        UInt32 key = 0;
        std::string text;
        transfer.Transfer(key, "first");
        transfer.Transfer(text, "second");
        transfer.EndField();
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        SInt32 count = (SInt32)tos.size();
        transfer.Transfer(count, "size");
        for (auto& entry : tos)
        {
            UInt32 key = entry.first;
            transfer.Transfer(key, "first");
            transfer.Transfer(entry.second, "second");
        }
    }
    else if constexpr (TransferFunction::IsReading())
    {
        tos.clear();
        SInt32 count = 0;
        transfer.GetStream().Read(count);
        if (transfer.HasFailed())
            return;
        if (count < 0 || (UInt64)count * kMinimumEntryBytes > transfer.GetStream().GetRemaining())
        {
            ErrorStringObject("Refusing field 'm_TOS' of " + std::string(ownerKind) + " '" + std::string(ownerName) +
                                  "': " + std::to_string(count) + " entries do not fit in the bytes left",
                              ownerInstanceID);
            transfer.MarkFailed();
            return;
        }
        for (SInt32 i = 0; i < count && !transfer.HasFailed(); ++i)
        {
            UInt32 key = 0;
            std::string text;
            transfer.Transfer(key, "first");
            transfer.Transfer(text, "second");
            tos.emplace(key, std::move(text));
        }
    }
}
