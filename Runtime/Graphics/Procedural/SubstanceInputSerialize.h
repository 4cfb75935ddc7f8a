/*
 * Passes procedural inputs, with their values, enum items and altered-texture sets, and a
 * material's hash through a transfer function one named field at a time. The same templates read
 * and write, and IsReading selects the steps that belong to one direction. Value types go through
 * SerializeTraits specialisations, while the set and the hash go through small wrappers that point
 * at the caller's data. Changing the order of the calls changes the layout.
 */
#pragma once
// How procedural inputs and their values are laid out in files. Included only by the files that
// instantiate the procedural classes' transfers.

#include <set>
#include <vector>

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<SubstanceValue>
{
    static const char* GetTypeString() { return "SubstanceValue"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    // Four scalars of 4 bytes make 16, and the texture reference adds 8.
    static constexpr size_t kMinimumSerializedSize = 24;
    template <class TransferFunction>
    static void Transfer(SubstanceValue& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.scalar[0], "scalar[0]");
        transfer.Transfer(data.scalar[1], "scalar[1]");
        transfer.Transfer(data.scalar[2], "scalar[2]");
        transfer.Transfer(data.scalar[3], "scalar[3]");
        transfer.Transfer(data.texture, "texture");
    }
};

template <>
struct SerializeTraits<SubstanceEnumItem>
{
    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The value takes 4 bytes and an empty string 4 more for its length.
    static constexpr size_t kMinimumSerializedSize = 8;
    template <class TransferFunction>
    static void Transfer(SubstanceEnumItem& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.text, "text");
    }
};

// A set of identifiers: the count, then the values in ascending order.
struct SubstanceIdentifierSet
{
    // Not owned; the set must outlive the wrapper.
    std::set<UInt32>* values;
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The array transfer works on this vector. When writing, it is filled from the set, whose
        // iteration order gives the ascending values; when reading, it starts empty.
        std::vector<UInt32> ordered;
        if constexpr (!TransferFunction::IsReading())
            ordered.assign(values->begin(), values->end());
        transfer.TransferSTLStyleArray(ordered);
        // Insertion adds to what the set already holds, so a reader wanting only the file's values
        // must clear it first, as the input's transfer does. Repeated values collapse: 7, 3, 7 in
        // a file becomes 3, 7.
        if constexpr (TransferFunction::IsReading())
            values->insert(ordered.begin(), ordered.end());
    }
};

template <>
struct SerializeTraits<SubstanceInput>
{
    static const char* GetTypeString() { return "SubstanceInput"; }
    static constexpr bool kIsBasicType = false;
    // The value inside an input carries a texture reference, so inputs have to be searched for
    // references too.
    static constexpr bool kMightContainPPtr = true;
    // Three strings, type, value, three codes, label count, range and step, flags, two counts.
    static constexpr size_t kMinimumSerializedSize = 12 + 4 + 24 + 12 + 4 + 12 + 4 + 4 + 4;
    template <class TransferFunction>
    static void Transfer(SubstanceInput& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.name, "name");
        transfer.Transfer(data.label, "label");
        transfer.Transfer(data.group, "group");
        transfer.Transfer(data.type, "type");
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.internalType, "internalType");
        transfer.Transfer(data.internalIndex, "internalIndex");
        transfer.Transfer(data.internalIdentifier, "internalIdentifier");
        transfer.Transfer(data.componentLabels, "componentLabels");
        transfer.Transfer(data.minimum, "minimum");
        transfer.Transfer(data.maximum, "maximum");
        transfer.Transfer(data.step, "step");
        transfer.Transfer(data.flags, "flags");
        // This has to follow the transfer of the flags, which would otherwise overwrite the
        // result. Whatever the file held, kCleared ends up unset and kRefresh set, and the other
        // bits are kept.
        if constexpr (TransferFunction::IsReading())
        {
            // The generation side is to take every input from the file.
            data.flags = (data.flags & ~(SubstanceInput::kCleared | SubstanceInput::kRefresh)) | SubstanceInput::kRefresh;
            data.alteredTexturesUID.clear();
        }
        // A temporary wrapper is enough because it points at the input's own set, which receives
        // the values directly.
        SubstanceIdentifierSet altered{&data.alteredTexturesUID};
        transfer.Transfer(altered, "alteredTexturesUID");
        transfer.Transfer(data.enumValues, "enumValues");
    }
};

// Sixteen bytes as "bytes[0]" to "bytes[15]".
struct SubstanceHash
{
    // Points at 16 bytes owned by the caller, which the loop below reads or writes in place; a
    // shorter buffer would be overrun.
    UInt8* bytes;
    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};
