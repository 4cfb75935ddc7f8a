#pragma once
// The material values a renderer's overrides replaced for one draw, put back afterwards so that the
// next renderer drawing with the same material sees the material's own values.

#include <cstdint>
#include <vector>

namespace Corva
{
class Material;
}

class CustomPropertiesRestore
{
public:
    enum Kind : uint8_t
    {
        kFloat,
        kVector,
        kMatrix,
    };

    CustomPropertiesRestore() = default;
    CustomPropertiesRestore(const CustomPropertiesRestore&) = delete;
    CustomPropertiesRestore& operator=(const CustomPropertiesRestore&) = delete;
    ~CustomPropertiesRestore() { Restore(); }

    // Writes values (1, 4 or 16 floats by kind) into the material's built sheet, keeping the old
    // ones. Properties the sheet does not hold are left alone: a sheet entry cannot be taken back.
    bool Override(Corva::Material& material, int id, Kind kind, const float* values);
    // Puts every replaced value back, latest first; nothing is pending afterwards.
    void Restore();
    bool IsEmpty() const { return m_Saved.empty(); }

private:
    struct Saved
    {
        Corva::Material* material;
        int id;
        Kind kind;
        float values[16];
    };
    static void Write(Corva::Material& material, int id, Kind kind, const float* values);

    std::vector<Saved> m_Saved;
};
