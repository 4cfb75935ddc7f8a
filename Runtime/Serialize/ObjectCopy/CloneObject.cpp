/*
 * Clones an object in two passes that share one table of source-to-clone instance IDs. The first
 * pass produces objects for the whole island and links game objects, components and transforms;
 * the second serializes each source into its clone and swaps references through the table. The
 * table has to be complete before the second pass, or a reference to a clone made later would be
 * missed. The Instantiate calls then rename the returned clone, place it if asked, and awaken the
 * clones last, so after-load code meets finished objects.
 */
#include "Runtime/Serialize/ObjectCopy/CloneObject.h"

#include <string>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"

namespace
{
constexpr int kAwakeFromLoadInstantiated = 4;
constexpr size_t kReservedRemapEntries = 64;

// Turns "root" into "root(Clone)"; cloning a clone adds the suffix again. For a component on a
// game object, it is the game object that ends up with the new name.
void AppendCloneToName(Object& clone)
{
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}

// The transform an instantiated clone is placed by: a component's game object's, a game object's own.
Transform* TransformToMove(Object& clone)
{
    if (Object::IsDerivedFrom(clone.GetClassID(), Corva::GameObject::ClassID))
        return static_cast<Corva::GameObject&>(clone).GetTransform();
    if (Object::IsDerivedFrom(clone.GetClassID(), Corva::Component::ClassID))
    {
        Corva::GameObject* gameObject = static_cast<Corva::Component&>(clone).GetGameObject();
        return gameObject ? gameObject->GetTransform() : nullptr;
    }
    return nullptr;
}
} // namespace

Object* ProduceClone(Object& object)
{
    Object* clone = Object::Produce(object.GetClassID(), 0, kMemBaseObject, kCreateAndRegister);
    if (!clone)
        return nullptr;
    // The script has to be set before the second pass reads the data, because the fields a script
    // component carries depend on its script, not just on its class.
    if (Object::IsDerivedFrom(object.GetClassID(), kMonoBehaviourClassID))
    {
        if (ScriptingComponentHost* host = GetScriptingComponentHost())
            host->SetScriptFromRecord(*clone, object);
    }
    return clone;
}

// Recurses depth-first: the game object goes into the table, then its components in list order,
// then each child with its own subtree. No stored state is copied here.
Transform* ProduceClonedGameObject(Corva::GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    auto* clone = static_cast<Corva::GameObject*>(ProduceClone(gameObject));
    if (!clone)
        return nullptr;
    table.Insert(gameObject.GetInstanceID(), clone->GetInstanceID());

    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Corva::Component* component = gameObject.GetComponentPtrAtIndex(i);
        Object* componentClone = component ? ProduceClone(*component) : nullptr;
        if (!componentClone)
        {
            // A hole in the component list would be a null component in the clone: leave it out.
            ErrorString(FormatString("Can't clone the %s component of game object '%s': it could not be produced; "
                                     "the clone is made without it",
                                     Object::ClassIDToName(gameObject.GetComponentClassIDAtIndex(i)).c_str(),
                                     gameObject.GetName()));
            continue;
        }
        clone->AddComponentRaw(static_cast<Corva::Component&>(*componentClone));
        table.Insert(component->GetInstanceID(), componentClone->GetInstanceID());
    }

    // Children hang off the transform, so without one the work ends here; the clone itself is
    // already in the table.
    if (!transform)
        return nullptr;
    Transform* cloneTransform = clone->GetTransform();
    if (!cloneTransform)
        return nullptr;
    Transform::TransformChildren& children = cloneTransform->GetChildrenInternal();
    children.reserve((size_t)transform->GetChildCount());
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        Corva::GameObject* childObject = child ? child->GetGameObject() : nullptr;
        if (!childObject)
            continue;
        // Null means the child has no cloned transform to attach, so it is not linked and its own
        // children were not visited.
        Transform* childClone = ProduceClonedGameObject(*childObject, child, table);
        if (!childClone)
            continue;
        childClone->SetParentInternal(cloneTransform);
        children.push_back(CachedRef<Transform>(childClone));
    }
    return cloneTransform;
}

void CollectAndProduceClonedIsland(Object& object, TempRemapTable& table)
{
    table.Reserve(kReservedRemapEntries);
    // Stays null for assets and for a component without a game object; those are cloned alone. A
    // component on a child object clones that child and its subtree, not the parents above it.
    Corva::GameObject* gameObject = nullptr;
    if (Object::IsDerivedFrom(object.GetClassID(), Corva::GameObject::ClassID))
        gameObject = static_cast<Corva::GameObject*>(&object);
    else if (Object::IsDerivedFrom(object.GetClassID(), Corva::Component::ClassID))
        gameObject = static_cast<Corva::Component&>(object).GetGameObject();

    if (gameObject)
    {
        ProduceClonedGameObject(*gameObject, gameObject->GetTransform(), table);
        return;
    }
    if (Object* clone = ProduceClone(object))
        table.Insert(object.GetInstanceID(), clone->GetInstanceID());
}

Object* CloneObjectImpl(Object& source, TempRemapTable& table)
{
    CollectAndProduceClonedIsland(source, table);

    // One scratch writer for the whole operation: its blocks are reused from object to object.
    BlockMemoryCacheWriter scratch(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kTransferInMemoryCopy, true);
    remap.SetIDFunctor(&functor);

    for (const TempRemapEntry& entry : table)
    {
        Object* original = FindInstanceID(entry.first);
        Object* clone = FindInstanceID(entry.second);
        if (!original || !clone)
            continue;
        BinaryWriteTransfer write(kTransferInMemoryCopy);
        write.GetStream().Init(scratch);
        original->SerializeWrite(write);
        write.GetStream().Finish();

        MemoryCacherReadBlocks reader(scratch.GetBlocks(), scratch.GetFileLength(), scratch.GetCacheSize());
        BinaryReadTransfer read(kTransferInMemoryCopy);
        read.GetStream().Init(reader, 0, scratch.GetFileLength());
        clone->SerializeRead(read);
        // A failed read is logged but does not stop the operation: the clone stays in the table
        // and its references are still remapped.
        if (read.HasFailed())
            ErrorString(FormatString("Error while cloning %s: its data could not be read back",
                                     Object::GetClassName(*original).c_str()));
        // Must follow the read, which has just stored the source's instance IDs in the clone. With
        // a table entry from 10 to 25, a reference to 10 becomes 25; an ID without an entry stays
        // as it is.
        clone->RemapReferences(remap);
    }

    // The table also holds the rest of the island, so the source's own ID picks the result: a
    // component given as source yields the component's clone, not the game object's.
    TempRemapTable::const_iterator found = table.Find(source.GetInstanceID());
    return found != table.end() ? FindInstanceID(found->second) : nullptr;
}

void AwakeAndActivateClonedObjects(const TempRemapTable& table)
{
    // Clones are gathered first and awakened together, so an after-load step can reach other
    // clones that already have their data.
    LoadedObjectQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const TempRemapEntry& entry : table)
    {
        Object* clone = FindInstanceID(entry.second);
        if (!clone)
            continue;
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeAll(kAwakeFromLoadInstantiated);
}

Object* Object::Instantiate(Object* source)
{
    if (!source)
        return nullptr;
    TempRemapTable table;
    Object* clone = CloneObjectImpl(*source, table);
    if (clone)
        AppendCloneToName(*clone);
    AwakeAndActivateClonedObjects(table);
    return clone;
}

Object* Object::InstantiateAt(Object* source, const Vector3f& position, const Quaternionf& rotation)
{
    if (!source)
        return nullptr;
    TempRemapTable table;
    Object* clone = CloneObjectImpl(*source, table);
    if (!clone)
        return nullptr;
    Transform* transform = TransformToMove(*clone);
    AppendCloneToName(*clone);
    if (transform)
    {
        // Placed before awakening, so after-load code sees the final position. Just the returned
        // clone's transform is set; its children keep their local offsets and follow.
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    AwakeAndActivateClonedObjects(table);
    return clone;
}
