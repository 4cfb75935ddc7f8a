/*
 * Overrides material properties for a while and puts the old values back: Override saves the
 * current value before writing the new one, and Restore undoes the writes. Entries keep a plain
 * pointer to the material, so it and its property sheet must last until Restore.
 */
#include "Runtime/Camera/CustomPropertiesRestore.h"

#include <cstring>

#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Material.h"

void CustomPropertiesRestore::Write(Corva::Material& material, int id, Kind kind, const float* values)
{
    Lumacrest::PropertySheet* sheet = material.GetPropertySheet();
    if (kind == kFloat)
        sheet->SetFloat(id, values[0]);
    else if (kind == kVector)
        sheet->SetVector(id, values);
    else
        sheet->SetFloatArray(id, 16, values);
    material.UpdateHashesForProperty(id);
}

bool CustomPropertiesRestore::Override(Corva::Material& material, int id, Kind kind, const float* values)
{
    Lumacrest::PropertySheet* sheet = material.GetPropertySheet();
    if (sheet == nullptr)
        return false;
    Saved saved{&material, id, kind, {}};
    if (kind == kFloat)
    {
        auto found = sheet->GetFloats().find(id);
        if (found == sheet->GetFloats().end())
            return false;
        saved.values[0] = found->second;
    }
    else if (kind == kVector)
    {
        auto found = sheet->GetVectors().find(id);
        if (found == sheet->GetVectors().end())
            return false;
        std::memcpy(saved.values, &found->second.x, 4 * sizeof(float));
    }
    else
    {
        int count = 0;
        const float* old = sheet->GetFloatArray(id, &count);
        // Write always stores 16 floats, so an array of another length could not be put back and
        // is refused.
        if (old == nullptr || count != 16)
            return false;
        std::memcpy(saved.values, old, 16 * sizeof(float));
    }
    m_Saved.push_back(saved);
    Write(material, id, kind, values);
    return true;
}

void CustomPropertiesRestore::Restore()
{
    // Newest first, so that a property overridden twice ends at its first value: 1 set to 2 and
    // then 3 saves 1 and 2, and is written back as 2, then 1.
    while (!m_Saved.empty())
    {
        const Saved& saved = m_Saved.back();
        Write(*saved.material, saved.id, saved.kind, saved.values);
        m_Saved.pop_back();
    }
}
