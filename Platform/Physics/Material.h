#pragma once
// A material of one scene, found by its index. Each contact takes its friction and restitution
// from the two touching shapes' materials when the contact is added: the higher of the two
// combine modes decides (0 average, 1 minimum, 2 multiply, 3 maximum); friction is the dynamic
// friction, and zero when either material disables friction. Static friction and the anisotropy
// values are stored and given back, not simulated.

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

namespace PhysicsKit
{
class Scene;

class Material : public KitObject
{
public:
    Material(Scene& scene, uint16_t index, const MaterialDesc& desc) : m_Scene(scene), m_Index(index), m_Desc(desc) {}

    uint16_t getMaterialIndex() const { return m_Index; }
    Scene& getScene() const { return m_Scene; }
    void loadFromDesc(const MaterialDesc& desc) { m_Desc = desc; }
    void saveToDesc(MaterialDesc& desc) const { desc = m_Desc; }
    void setDirOfAnisotropy(const Vec3& direction) { m_Desc.dirOfAnisotropy = direction; }
    Vec3 getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
    void setFlags(uint32_t flags) { m_Desc.flags = flags; }
    uint32_t getFlags() const { return m_Desc.flags; }
    const MaterialDesc& GetDesc() const { return m_Desc; }

    static float Combine(float a, float b, int mode);
    // The friction and restitution of a contact between two materials.
    static void CombinePair(const MaterialDesc& a, const MaterialDesc& b, float& friction, float& restitution);

private:
    Scene& m_Scene;
    uint16_t m_Index;
    MaterialDesc m_Desc;
};
} // namespace PhysicsKit
