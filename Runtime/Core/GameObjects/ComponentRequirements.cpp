/*
 * Expands rows of class names into tables indexed by class ID, then answers which components need,
 * exclude or may repeat one another. Each public lookup first calls the initializer, which fills
 * the tables on its first call and returns at once afterwards. Requirement and conflict rows go
 * through the same expansion over derived classes, while a multiple-instance name sets a flag for
 * the named class alone. The returned sets are references into static storage that stays unchanged
 * once built.
 */
#include "Runtime/Core/GameObjects/ComponentRequirements.h"

#include <algorithm>

#include "Runtime/Core/Objects/Object.h"

namespace
{
// One rule as a pair of class names; the array a row sits in decides whether it means "needs" or
// "excludes".
struct RuleRow
{
    const char* subject;
    const char* other;
};

// Each requiring class, then the class it requires.
const RuleRow kRequirementRows[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"SpriteRenderer", "Transform"},
    {"Rigidbody", "Transform"},
    {"Rigidbody2D", "Transform"},
    {"Collider2D", "Transform"},
    {"Joint2D", "Transform"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"TextMesh", "Transform"},
    {"Collider", "Transform"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"Joint2D", "Rigidbody2D"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "MeshRenderer"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Canvas", "RectTransform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};
// Pins the row count, so adding or dropping a row fails to compile until this number is changed
// too.
static_assert(sizeof(kRequirementRows) / sizeof(kRequirementRows[0]) == 37);

// Each pair in both directions: sprites never share with meshes, 3D physics never with 2D.
const RuleRow kConflictRows[] = {
    {"MeshFilter", "SpriteRenderer"},   {"SpriteRenderer", "MeshFilter"},
    {"MeshRenderer", "SpriteRenderer"}, {"SpriteRenderer", "MeshRenderer"},
    {"Rigidbody", "Rigidbody2D"},       {"Rigidbody", "Collider2D"},       {"Rigidbody", "Joint2D"},
    {"Collider", "Rigidbody2D"},        {"Collider", "Collider2D"},        {"Collider", "Joint2D"},
    {"Joint", "Rigidbody2D"},           {"Joint", "Collider2D"},           {"Joint", "Joint2D"},
    {"ConstantForce", "Rigidbody2D"},   {"ConstantForce", "Collider2D"},   {"ConstantForce", "Joint2D"},
    {"Rigidbody2D", "Rigidbody"},       {"Rigidbody2D", "Collider"},       {"Rigidbody2D", "Joint"},
    {"Rigidbody2D", "ConstantForce"},   {"Collider2D", "Rigidbody"},       {"Collider2D", "Collider"},
    {"Collider2D", "Joint"},            {"Collider2D", "ConstantForce"},   {"Joint2D", "Rigidbody"},
    {"Joint2D", "Collider"},            {"Joint2D", "Joint"},              {"Joint2D", "ConstantForce"},
};
static_assert(sizeof(kConflictRows) / sizeof(kConflictRows[0]) == 28);

const char* const kMultipleInstanceNames[] = {
    "SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D", "HingeJoint",
    "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint", "AudioSource", "OffMeshLink",
    "Skybox", "MonoBehaviour", "NetworkView", "BoxCollider", "SphereCollider", "CapsuleCollider",
    "MeshCollider", "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D", "PolygonCollider2D",
};
static_assert(sizeof(kMultipleInstanceNames) / sizeof(kMultipleInstanceNames[0]) == 23);

// After the build each vector has kClassIDCount entries and is indexed directly by class ID.
struct RequirementTables
{
    bool built = false;
    std::vector<std::vector<int>> requirements;
    std::vector<std::vector<int>> conflicts;
    std::vector<bool> multiple;
};

RequirementTables& Tables()
{
    static RequirementTables tables;
    return tables;
}

// Keeps the set ascending and unique: lower_bound finds the first element not less than the value.
// Inserting 5 into {2, 8} gives {2, 5, 8}, and inserting 5 again changes nothing.
void InsertSorted(std::vector<int>& set, int value)
{
    auto it = std::lower_bound(set.begin(), set.end(), value);
    if (it == set.end() || *it != value)
        set.insert(it, value);
}

// A row adds the other class to the subject and to every class derived from it; rows naming a
// class this build does not register have no effect.
void ApplyRows(const RuleRow* rows, size_t count, std::vector<std::vector<int>>& table)
{
    std::vector<int> derived;
    for (size_t i = 0; i < count; ++i)
    {
        const int subject = Object::ClassNameToID(rows[i].subject);
        const int other = Object::ClassNameToID(rows[i].other);
        if (subject < 0 || other < 0)
            continue;
        // The vector is reused between rows, so it is emptied to keep the previous row's classes
        // from receiving this row's other class. Only derivation is followed, not chains of
        // requirements: the FlareLayer row adds Camera, but not the Transform that Camera itself
        // requires.
        derived.clear();
        Object::FindAllDerivedClasses(subject, derived, false);
        derived.push_back(subject);
        for (int classID : derived)
            InsertSorted(table[(size_t)classID], other);
    }
}

const std::vector<int>& Lookup(const std::vector<std::vector<int>>& table, int classID)
{
    static const std::vector<int> kEmpty;
    // The cast turns a negative ID into a huge unsigned number, so one comparison rejects both -1
    // and IDs past the end.
    if ((unsigned)classID >= (unsigned)table.size())
        return kEmpty;
    return table[(size_t)classID];
}
} // namespace

void InitializeComponentRequirementTables()
{
    RequirementTables& tables = Tables();
    if (tables.built)
        return;
    // Set before the tables are filled and not cleared here, so a name that is unregistered during
    // this first build stays without effect later.
    tables.built = true;
    tables.requirements.assign((size_t)kClassIDCount, std::vector<int>());
    tables.conflicts.assign((size_t)kClassIDCount, std::vector<int>());
    tables.multiple.assign((size_t)kClassIDCount, false);
    ApplyRows(kRequirementRows, sizeof(kRequirementRows) / sizeof(kRequirementRows[0]), tables.requirements);
    ApplyRows(kConflictRows, sizeof(kConflictRows) / sizeof(kConflictRows[0]), tables.conflicts);
    for (const char* name : kMultipleInstanceNames)
    {
        const int classID = Object::ClassNameToID(name);
        // A negative ID marks an unregistered name and must not be used as an index.
        if (classID >= 0)
            tables.multiple[(size_t)classID] = true;
    }
}

const std::vector<int>& FindComponentRequirements(int classID)
{
    InitializeComponentRequirementTables();
    return Lookup(Tables().requirements, classID);
}

const std::vector<int>& FindConflictingComponentClasses(int classID)
{
    InitializeComponentRequirementTables();
    return Lookup(Tables().conflicts, classID);
}

// Applies the same unsigned range check as the set lookups, so an out-of-range ID answers false.
bool AllowsMultipleComponents(int classID)
{
    InitializeComponentRequirementTables();
    const std::vector<bool>& multiple = Tables().multiple;
    return (unsigned)classID < (unsigned)multiple.size() && multiple[(size_t)classID];
}
