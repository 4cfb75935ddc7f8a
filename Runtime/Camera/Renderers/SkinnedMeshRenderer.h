#pragma once
// Draws a mesh deformed by bone transforms and blend-shape weights from a vertex buffer of its
// own. Bones are its list of transforms or, when the list is empty, the skeleton of the animator
// on its game object or a parent. Visible, enabled renderers are kept in one process-wide list
// that the per-frame skinning pass walks; a renderer that became visible since is skinned when
// it is first drawn. Bounds follow the bones when asked to, else they are the stored box.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Objects/PPtr.h"

class GPUSkinningInfo;
class Mesh;
class Transform;
class VBO;
struct SkinMeshInfo;
struct MinMaxAABB;

// The skinning flags of a preparation.
enum SkinningFlags
{
    // Baking: the renderer's vertex buffer is neither created nor filled.
    kSkinNoVertexBuffer = 1,
    // Keep the deformed vertices in the renderer's CPU output buffer (for a cloth).
    kSkinToCPUBuffer = 2,
    // Root matrix: a translation by minus the root's position.
    kSkinRootTranslationOnly = 4,
    kSkinAllowGPU = 8,
};

// One renderer's animator matrix job, as the animation module's job function reads it.
struct SkinnedMeshAnimatorJob
{
    const void* pose = nullptr;
    const int* boneIndices = nullptr;
    Matrix4x4f rootMatrix;
    int boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* outMatrices = nullptr;
};

class SkinnedMeshRenderer : public Renderer
{
    CORVA_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, 137)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr uint8_t kRendererType = 2;
    static constexpr int kAnimatorClassID = 95;
    // The animator's event: it cleared its bindings.
    static constexpr int kAnimatorClearedBindingsEvent = 3;

    SkinnedMeshRenderer(int memoryLabel, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void Deactivate(int operation) override;
    void RefreshTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ShaderChannelBindings& channels) override;

    // The message handlers' work (the renderer's BecameVisible sends the messages).
    void OnBecameVisible();
    void OnBecameInvisible();
    void OnMeshDeleted();
    void OnMeshChanged() { m_MeshDirty = true; }

    // Script-facing operations.
    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // Null or destroyed transforms are stored as they are and count as not resolving.
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    Transform* GetRootBone() const;
    void SetRootBone(Transform* root);
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    AABB GetLocalAABB();
    void SetLocalAABB(const AABB& bounds);
    bool GetDirtyAABB() const { return m_DirtyAABB; }
    void BakeMesh(Mesh& target);
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float value);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    UInt32 GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }
    Transform* GetActualRootBone();
    void UpdateCachedMesh();
    void ClearAnimatorBinding();
    Object* GetBoundAnimator() const { return m_Animator; }
    const dynamic_array<int>& GetAnimatorBoneIndices() const { return m_AnimatorBoneIndices; }

    // The cloth that consumes the skinned vertices (set by the cloth component).
    void SetAttachedCloth(Object* cloth) { m_Cloth = cloth; }
    Object* GetAttachedCloth() const { return m_Cloth; }
    VBO* GetSkinVBO() const { return m_SkinVBO; }
    GPUSkinningInfo* GetGPUSkinningInfo() const { return m_GPUSkinning; }
    const dynamic_array<UInt8>& GetCPUOutputBuffer() const { return m_CPUOutput; }
    bool IsSkinNeeded() const { return m_SkinNeeded; }
    bool IsInVisibleList() const { return m_VisibleNode.IsInList(); }
    // Bones per vertex the deformation uses: 1, 2 or 4.
    int GetEffectiveBonesPerVertex() const;

    // The per-frame pass: 1 from the player loop, 0 from the physics module before its cloth
    // step (renderers with a cloth); outList, when given, receives the renderers skinned.
    static void UpdateAllSkinnedMeshes(int pass, dynamic_array<SkinnedMeshRenderer*>* outList = nullptr);
    static void UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers);
    static int GetVisibleSkinnedRendererCount();
    // Every visible, enabled renderer on an active game object, in the order they joined.
    static List<SkinnedMeshRenderer>& GetVisibleList();

    bool PrepareSkin(UInt32 channelMask, int flags, SkinMeshInfo& info, SkinnedMeshAnimatorJob* job);
    bool PrepareSkinWithGPU(UInt32 channelMask, int flags, SkinMeshInfo& info, SkinnedMeshAnimatorJob* job);
    void SkinPrepared(SkinMeshInfo& info, bool lastGPURecord, UInt32 fence, int flags);
    bool SkinImmediate(UInt32 channelMask);
    void PassVerticesToCloth(const SkinMeshInfo& info);

    // Bone operations; out holds the mesh's bind-pose count of matrices.
    bool GetBoneWorldMatrices(Matrix4x4f* out);
    bool GetBoneMatricesRelative(const Matrix4x4f& premultiplier, Matrix4x4f* out);
    bool ComputeSkinMatrices(const Matrix4x4f& root, Matrix4x4f* out);
    bool CalculateBoneBasedBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out);
    bool CalculateRootLocalSpaceBounds(MinMaxAABB& out);
    void CreateAnimatorBinding();

    static void RegisterSkinnedMeshRendererClass();

private:
    static void OnAnimatorEvent(void* userData, Object* animator, int eventKind);
    void UpdateVisibleList(bool activeInHierarchy);
    bool UpdateSkinBuffer(bool skinned, bool hasBlendShapes, bool onGPU, int flags);
    bool IsSkinned() const;
    void ResizeBlendShapeWeights();

    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    dynamic_array<float> m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = AABB::zero;
    bool m_DirtyAABB = true;

    Mesh* m_CachedMesh = nullptr;
    UInt32 m_BlendShapeChannelCount = 0;
    Object* m_Animator = nullptr;
    dynamic_array<int> m_AnimatorBoneIndices;
    bool m_Visible = false;
    VBO* m_SkinVBO = nullptr;
    UInt32 m_SkinChannels = 0;
    bool m_MeshDirty = false;
    bool m_SkinNeeded = false;
    Object* m_Cloth = nullptr;
    GPUSkinningInfo* m_GPUSkinning = nullptr;
    dynamic_array<UInt8> m_CPUOutput;
    ListNode<Corva::Component> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_VisibleNode;
};
