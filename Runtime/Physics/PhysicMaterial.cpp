/*
 * Keeps one kit material in step with each material asset. OnAfterLoad turns the serialized fields
 * into a kit description, creates or updates the kit material from it, then sets the direction of
 * anisotropy. Setters and Transfer change fields only, so the kit sees a new value after the next
 * OnAfterLoad. A list of the live materials lets a scene rebuild save and release their kit
 * materials before the old scene goes, and create them again in the new one.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <cmath>

#include "Platform/Physics/Material.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

CORVA_IMPLEMENT_OBJECT_CLASS(PhysicMaterial, false)

namespace
{
// Every material alive, in creation order: the scene rebuild re-creates their kit materials.
List<PhysicMaterial>& LiveMaterials()
{
    // Built on first use, so it exists before the first material's constructor links itself,
    // whatever the order of static initialization.
    static List<PhysicMaterial> list;
    return list;
}
} // namespace

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // This pass deals with references, and the fields below hold none.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", 0x800);
    transfer.Transfer(m_StaticFriction, "staticFriction", 0x800);
    transfer.Transfer(m_Bounciness, "bounciness", 0x800);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2", 0x200000);
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
    if constexpr (TransferFunction::IsReading())
    {
        // A file's value the kit cannot use becomes 0, said once per field and material.
        struct Field
        {
            const char* name;
            float* value;
        };
        // The direction is checked per component: (0, NaN, 1) becomes (0, 0, 1) and only its y is
        // reported.
        const Field fields[] = {{"dynamicFriction", &m_DynamicFriction},   {"staticFriction", &m_StaticFriction},
                                {"bounciness", &m_Bounciness},             {"dynamicFriction2", &m_DynamicFriction2},
                                {"staticFriction2", &m_StaticFriction2},   {"frictionDirection2.x", &m_FrictionDirection2.x},
                                {"frictionDirection2.y", &m_FrictionDirection2.y},
                                {"frictionDirection2.z", &m_FrictionDirection2.z}};
        for (const Field& field : fields)
        {
            if (!std::isfinite(*field.value))
            {
                ErrorStringObject(FormatString("Physic material \"%s\": %s is not a finite number and becomes 0",
                                               GetName(), field.name),
                                  GetInstanceID());
                *field.value = 0;
            }
        }
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

void PhysicMaterial::InitClass()
{
    // The second name must be the one Transfer uses, or a file with the other spelling would load
    // without its value.
    RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness");
}

PhysicMaterial::PhysicMaterial(int memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode), m_LiveNode(this)
{
    LiveMaterials().push_back(m_LiveNode);
}

PhysicMaterial::~PhysicMaterial()
{
    // The node leaves the list here too, so no later rebuild can reach a destroyed material.
    ReleaseKitMaterial();
    m_LiveNode.RemoveFromList();
}

// The values match the member initializers of the class. The kit material is not touched:
// OnAfterLoad carries them over.
void PhysicMaterial::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_FrictionDirection2 = Vector3f(0, 0, 0);
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0;
    m_DynamicFriction2 = 0;
    m_StaticFriction2 = 0;
}

PhysicsKit::MaterialDesc PhysicMaterial::BuildDesc() const
{
    PhysicsKit::MaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // Written so that a bounciness that is not a number also gives 0.
    desc.restitution = m_Bounciness >= 0 ? std::min(m_Bounciness, 1.0f) : 0.0f;
    // The second friction pair is filled in although the flags are 0: OnAfterLoad decides from
    // m_FrictionDirection2 whether the material is anisotropic and replaces both direction and
    // flag.
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    desc.dirOfAnisotropy = PhysicsKit::Vec3{1, 0, 0};
    desc.flags = 0;
    desc.frictionCombineMode = m_FrictionCombine;
    desc.restitutionCombineMode = m_BounceCombine;
    return desc;
}

void PhysicMaterial::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    PhysicsKit::MaterialDesc desc = BuildDesc();
    // Updating in place keeps m_MaterialIndex, which colliders have put on their shapes.
    if (m_KitMaterial)
        m_KitMaterial->loadFromDesc(desc);
    else if (PhysicsKit::Scene* scene = GetDynamicsScene())
    {
        if (PhysicsKit::Material* material = scene->createMaterial(desc))
        {
            m_KitMaterial = material;
            m_MaterialIndex = material->getMaterialIndex();
        }
    }
    if (!m_KitMaterial)
        return;
    const Vector3f& d = m_FrictionDirection2;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Negated so that a NaN length counts as too short. (0.05, 0, 0) is shorter than 0.1 and gives
    // plain friction; (0, 0, 2) has length 2 and becomes (0, 0, 1).
    if (!(length >= 0.1f))
    {
        m_KitMaterial->setDirOfAnisotropy(PhysicsKit::Vec3{0, 0, 0});
        m_KitMaterial->setFlags(m_KitMaterial->getFlags() & ~PhysicsKit::kMaterialAnisotropic);
    }
    else
    {
        m_KitMaterial->setDirOfAnisotropy(PhysicsKit::Vec3{d.x / length, d.y / length, d.z / length});
        m_KitMaterial->setFlags(m_KitMaterial->getFlags() | PhysicsKit::kMaterialAnisotropic);
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // An empty reference and a material without an instance id would both give 0 and match, hence
    // the last test. The copy comes last so that it includes the direction and flag set above.
    if (manager && manager->GetDefaultMaterialReference().GetInstanceID() == GetInstanceID() && GetInstanceID() != 0)
        CopyToDefaultMaterial();
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (!m_KitMaterial || !scene)
        return;
    PhysicsKit::MaterialDesc desc;
    m_KitMaterial->saveToDesc(desc);
    if (PhysicsKit::Material* defaults = scene->getMaterialFromIndex(0))
        defaults->loadFromDesc(desc);
}

void PhysicMaterial::ReleaseKitMaterial()
{
    if (!m_KitMaterial)
        return;
    // Goes through the material's own scene, so this must run while that scene still exists.
    m_KitMaterial->getScene().releaseMaterial(*m_KitMaterial);
    m_KitMaterial = nullptr;
}

bool PhysicMaterial::ReleaseMainThreadResources()
{
    // The destructor releases again later; the null pointer makes that second call do nothing.
    ReleaseKitMaterial();
    return true;
}

std::vector<PhysicMaterial::SavedKitMaterial> PhysicMaterial::SaveAndReleaseAllKitMaterials()
{
    std::vector<SavedKitMaterial> saved;
    List<PhysicMaterial>& live = LiveMaterials();
    // Releasing a kit material leaves the list unchanged, so the walk can go on from the same
    // node.
    for (ListNode<PhysicMaterial>* node = live.begin(); node != live.end(); node = node->GetNext())
    {
        PhysicMaterial* material = node->GetData();
        if (!material->m_KitMaterial)
            continue;
        // The entry holds a plain pointer: the material must stay alive until RecreateKitMaterials
        // has run.
        SavedKitMaterial entry{material, {}};
        material->m_KitMaterial->saveToDesc(entry.desc);
        material->ReleaseKitMaterial();
        saved.push_back(entry);
    }
    return saved;
}

void PhysicMaterial::RecreateKitMaterials(const std::vector<SavedKitMaterial>& saved)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    for (const SavedKitMaterial& entry : saved)
    {
        PhysicMaterial* material = entry.material;
        PhysicsKit::Material* created = scene ? scene->createMaterial(entry.desc) : nullptr;
        // The new scene hands out its own indices, so the index is read back rather than kept.
        if (created)
            material->m_MaterialIndex = created->getMaterialIndex();
        else
        {
            ErrorString(std::string("Invalid physics material ") + material->GetName());
            material->m_MaterialIndex = 0;
        }
        // Set before OnAfterLoad, which then updates this kit material in place, or tries once
        // more to create one if it is null.
        material->m_KitMaterial = created;
        material->OnAfterLoad(0);
    }
}

void PhysicMaterial::ReleaseAllKitMaterials()
{
    // The returned descriptions are dropped, so nothing is re-created; the assets live on without
    // a kit material.
    SaveAndReleaseAllKitMaterials();
}
