// The world matrices of a transform: the cached local-to-world matrix with its world scale kind,
// and the uncached matrices derived from the chain.

#include "Runtime/Core/GameObjects/Transform.h"

#include <cmath>
#include <vector>

namespace
{
// Chains longer than this are computed in two steps (see ComputeLocalToWorldMatrix).
constexpr int kMaxIterativeChain = 31;
// Bounds the walks up the parents, so that a cycle in corrupt data ends instead of looping
// forever.
constexpr int kMaxHierarchyDepth = 100000;
// Scales no larger than this in magnitude count as zero when they are inverted.
constexpr float kEpsilon = 0.00001f;

Matrix4x4f Multiplied(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    return out;
}
// What a local-to-world matrix applies beyond the world position and rotation: its scale (and
// skew), without translation.
Matrix4x4f ScalePartOf(const Matrix4x4f& localToWorld, const Vector3f& position, const Quaternionf& rotation)
{
    // With localToWorld = TR * S, multiplying by the inverse of TR on the left leaves S. At
    // position (5, 0, 0), unrotated, with scale 2, the 5 cancels and 2 stays on the diagonal.
    Matrix4x4f inverse;
    inverse.SetTRInverse(position, rotation);
    Matrix4x4f result = Multiplied(inverse, localToWorld);
    // Elements 12 to 14 hold the translation; clearing them also removes what rounding left there.
    result[12] = result[13] = result[14] = 0.0f;
    return result;
}
} // namespace

// Returns the local scale kind, so that callers can OR the kinds together while they multiply the
// matrices.
int Transform::GetLocalMatrix(Matrix4x4f& out) const
{
    if (m_LocalScaleKind == kTransformNoScale)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_LocalScaleKind;
}

// Turns the OR of the kinds along a chain into the kind of the whole. An OR cannot count mirrors:
// two mirrored levels cancel out, yet their OR still has the odd-negative bit. When that bit is
// set, the parity is therefore recounted by XOR from this transform up to the root.
int Transform::CombineScaleKinds(int accumulated)
{
    int kind = accumulated;
    if (kind & kTransformOddNegativeScale)
    {
        int mirrored = 0;
        int depth = 0;
        for (Transform* t = this; t && depth < kMaxHierarchyDepth; t = t->GetParent(), ++depth)
            mirrored ^= t->m_LocalScaleKind & kTransformOddNegativeScale;
        kind = (kind & ~kTransformOddNegativeScale) | mirrored;
    }
    // One non-uniform level makes the whole chain non-uniform, so the two bits are never returned
    // together.
    if (kind & kTransformNonUniformScale)
        kind &= ~kTransformUniformScale;
    return kind;
}

// Loops upward in spite of its name, multiplying each parent's local matrix on the left. It fills
// only this transform's cache; the ancestors it passes stay uncached.
void Transform::ComputeLocalToWorldMatrixRecursive()
{
    Matrix4x4f product;
    int kind = GetLocalMatrix(product);
    int depth = 0;
    for (Transform* p = GetParent(); p && depth < kMaxHierarchyDepth; p = p->GetParent(), ++depth)
    {
        if (p->m_CacheValid)
        {
            // A valid cache already covers everything above that ancestor, so the walk can stop
            // here.
            product = Multiplied(p->m_CachedLocalToWorld, product);
            kind |= p->m_CachedWorldScaleKind;
            break;
        }
        Matrix4x4f local;
        kind |= p->GetLocalMatrix(local);
        product = Multiplied(local, product);
    }
    m_CachedLocalToWorld = product;
    m_CachedWorldScaleKind = (UInt8)CombineScaleKinds(kind);
    // A dormant subtree is left out of the walks that would drop its cache.
    m_CacheValid = m_UnderDormant ? 0 : 1;
}

// Gathers the uncached transforms from this one upward, then multiplies back down and stores a
// world matrix in each. The returned reference is to this transform's own storage, which a later
// recomputation overwrites.
const Matrix4x4f& Transform::ComputeLocalToWorldMatrix(int& worldScaleKind)
{
    if (m_CacheValid)
    {
        worldScaleKind = m_CachedWorldScaleKind;
        return m_CachedLocalToWorld;
    }
    Transform* chain[kMaxIterativeChain];
    int count = 0;
    Transform* base = nullptr;
    for (Transform* t = this; t; t = t->GetParent())
    {
        if (t != this && t->m_CacheValid)
        {
            base = t;
            break;
        }
        if (count == kMaxIterativeChain)
        {
            // The array is full, so the next ancestor is computed on its own and becomes the base.
            // In an uncached chain of 40 levels, levels 40 to 10 fill the array and level 9 is
            // computed here.
            t->ComputeLocalToWorldMatrixRecursive();
            base = t;
            break;
        }
        chain[count++] = t;
    }

    int accumulated = 0;
    // The array was filled child first, so going backwards has each parent's matrix ready before
    // its child needs it.
    for (int i = count - 1; i >= 0; --i)
    {
        Transform* t = chain[i];
        Matrix4x4f local;
        const int localKind = t->GetLocalMatrix(local);
        if (base)
        {
            // The base's matrix is read without testing m_CacheValid: below a dormant root the
            // flag stays 0, though the matrix was written earlier in this call.
            t->m_CachedLocalToWorld = Multiplied(base->m_CachedLocalToWorld, local);
            accumulated |= localKind | base->m_CachedWorldScaleKind;
        }
        else
        {
            t->m_CachedLocalToWorld = local;
            accumulated |= localKind;
        }
        // The accumulated kinds stay a plain OR for the levels below; only the stored kind is
        // combined.
        t->m_CachedWorldScaleKind = (UInt8)t->CombineScaleKinds(accumulated);
        t->m_CacheValid = t->m_UnderDormant ? 0 : 1;
        base = t;
    }
    worldScaleKind = m_CachedWorldScaleKind;
    return m_CachedLocalToWorld;
}

const Matrix4x4f& Transform::GetLocalToWorldMatrix()
{
    int kind;
    return ComputeLocalToWorldMatrix(kind);
}

Matrix4x4f Transform::GetWorldToLocalMatrix()
{
    // diag(1/s) * TR^-1 of each level, from the root down to this transform. The chain of a
    // usual hierarchy sits on the stack: sprite code asks for this matrix on every clip, and a heap
    // array grown level by level cost more than the products.
    Transform* shallow[kMaxIterativeChain];
    std::vector<Transform*> deep;
    int count = 0;
    for (Transform* t = this; t && count < kMaxHierarchyDepth; t = t->GetParent(), ++count)
    {
        if (count < kMaxIterativeChain)
        {
            shallow[count] = t;
            continue;
        }
        // The 32nd transform moves the chain to the heap, taking along the 31 gathered so far; a
        // chain of exactly 31 stays on the stack.
        if (count == kMaxIterativeChain)
            deep.assign(shallow, shallow + kMaxIterativeChain);
        deep.push_back(t);
    }
    Transform* const* chain = count > kMaxIterativeChain ? deep.data() : shallow;
    Matrix4x4f result;
    result.SetIdentity();
    // Neither reads nor fills the caches; each level is inverted from its local values.
    for (int i = count - 1; i >= 0; --i)
    {
        Transform* t = chain[i];
        Matrix4x4f level;
        level.SetTRInverse(t->m_LocalPosition, t->m_LocalRotation);
        if (t->m_LocalScaleKind != kTransformNoScale)
        {
            // A zero scale has no inverse; using 0 flattens that axis instead of spreading
            // infinities. A scale of 2 gives 0.5, one of 0.000001 gives 0.
            auto inverse = [](float s) { return std::fabs(s) <= kEpsilon ? 0.0f : 1.0f / s; };
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inverse(t->m_LocalScale.x), inverse(t->m_LocalScale.y), inverse(t->m_LocalScale.z)));
            // The inverse of T * R * S undoes the scale last, so its reciprocal goes on the left.
            level = Multiplied(scale, level);
        }
        // A world point must pass through the root's inverse first, so each deeper level is
        // multiplied on the left.
        result = Multiplied(level, result);
    }
    return result;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale()
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale()
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldScaleMatrix(int& worldScaleKind)
{
    const Matrix4x4f localToWorld = ComputeLocalToWorldMatrix(worldScaleKind);
    Matrix4x4f result;
    // Without either scale bit there is nothing to extract, and the position and rotation are not
    // needed.
    if (!(worldScaleKind & (kTransformUniformScale | kTransformNonUniformScale)))
        return result.SetIdentity();
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    return ScalePartOf(localToWorld, position, rotation);
}

void Transform::GetPositionRotationAndScaleKind(Vector3f& position, Quaternionf& rotation, int& worldScaleKind)
{
    GetPositionAndRotation(position, rotation);
    int kind = 0;
    int depth = 0;
    for (Transform* t = this; t && depth < kMaxHierarchyDepth; t = t->GetParent(), ++depth)
        kind |= t->m_LocalScaleKind;
    worldScaleKind = CombineScaleKinds(kind);
}

// Splits the world matrix in one of two ways. With non-uniform scale, transform holds only
// position and rotation, scale holds the rest and uniformScale is 1. Otherwise transform keeps the
// full matrix, scale is identity and uniformScale is the product of the local scales.
void Transform::GetTransformAndScaleMatrices(Matrix4x4f& transform, Matrix4x4f& scale, float& uniformScale,
                                             int& worldScaleKind)
{
    Matrix4x4f full;
    full.SetIdentity();
    int kind = 0;
    float factor = 1.0f;
    int depth = 0;
    for (Transform* t = this; t && depth < kMaxHierarchyDepth; t = t->GetParent(), ++depth)
    {
        Matrix4x4f local;
        kind |= t->GetLocalMatrix(local);
        full = Multiplied(local, full);
        // Reading x alone is enough because the product is used only if no level is non-uniform: 2
        // under 3 gives 6.
        factor *= t->m_LocalScale.x;
    }
    worldScaleKind = CombineScaleKinds(kind);
    if (worldScaleKind & kTransformNonUniformScale)
    {
        Vector3f position;
        Quaternionf rotation;
        GetPositionAndRotation(position, rotation);
        scale = ScalePartOf(full, position, rotation);
        transform.SetTR(position, rotation);
        uniformScale = 1.0f;
        return;
    }
    scale.SetIdentity();
    transform = full;
    uniformScale = factor;
}

int Transform::SplitWorldMatrixScale(Matrix4x4f& matrixWithoutNonUniformScale, Matrix4x4f& scale, float& uniformScale)
{
    int kind = 0;
    GetTransformAndScaleMatrices(matrixWithoutNonUniformScale, scale, uniformScale, kind);
    return kind;
}

int Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation)
{
    int kind = 0;
    GetPositionRotationAndScaleKind(position, rotation, kind);
    return kind;
}
