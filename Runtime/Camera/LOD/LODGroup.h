#pragma once
// Up to eight levels of detail of one object, each a set of renderers with the screen-relative
// height below which it gives way to the next coarser level. An enabled group on an active game
// object holds a record in the LOD group manager; the renderers it claims carry its record index
// and their level mask in their culling-scene nodes.

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Vector3.h"

class Renderer;

struct LODRenderer
{
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct LOD
{
    float screenRelativeHeight = 0.0f;
    dynamic_array<LODRenderer> renderers{kMemDynamicArray};

    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class LODGroup : public Corva::Component
{
    CORVA_OBJECT_CLASS(LODGroup, Corva::Component, 205)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    LODGroup(int memoryLabel, ObjectCreationMode mode);
    ~LODGroup() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void ResetWithContext() override;
    void Deactivate(int operation) override;

    // The group's record index (-1 not registered, 0 registered while disabled) and the levels
    // that list the renderer (bit i = level i).
    void GetLODInfo(const Renderer& renderer, int& outGroupIndex, UInt32& outLODMask) const;
    // The renderer is going away: the last claimed renderer takes its place.
    void RemoveRenderer(Renderer& renderer);
    // Moves the group to another record index; its claimed renderers' nodes follow.
    void SetLODGroupIndex(int index);
    int GetLODGroupIndex() const { return m_LODGroupIndex; }

    void Register();
    void Unregister();
    // The transform moved (only the reference point follows) or was scaled (the distances too).
    void OnTransformChanged(int changeFlags);

    std::vector<LOD>& GetLODs() { return m_LODs; }
    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    Vector3f GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }
    // The stored flag; the group reads it when it registers.
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabledFlag(bool enabled) { m_Enabled = enabled; }
    const dynamic_array<Renderer*>& GetRegisteredRenderers() const { return m_RegisteredRenderers; }

    Vector3f GetWorldReferencePoint();
    float GetWorldSize();

private:
    void RegisterRenderers();
    void CutToMaximumLevels();

    Vector3f m_LocalReferencePoint = Vector3f(0, 0, 0);
    float m_Size = 1.0f;
    std::vector<LOD> m_LODs;
    int32_t m_LODGroupIndex = -1;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    dynamic_array<Renderer*> m_RegisteredRenderers{kMemDynamicArray};
};

// Registers class 205 with the manager's creation and destruction as its class callbacks.
void RegisterLODGroupClass();
