// Draws any number of sprites as one skinned mesh: each sprite owns a slot of four vertices, six
// triangle entries and one bone, its own transform, so moving a sprite's object moves its quad
// through the engine's skinning without rewriting vertices. The batcher owns the shared arrays,
// hands slots out and takes them back, keeps the triangles in draw order, grows in blocks and
// uploads what changed once per frame, after the sprites' own updates.
using System;
using System.Collections.Generic;
using CorvaEngine;

public class SpriteBatcher : MonoBehaviour
{
    const string kFlagBounds = "FlagBounds";

    [NonSerialized] public QuibLinkedList<BatchedSpriteQuad> freeSlots = new QuibLinkedList<BatchedSpriteQuad>();
    [NonSerialized] public BatchedSpriteQuad[] slots;
    [NonSerialized] public QuibLinkedList<BatchedSpriteQuad> usedSlots = new QuibLinkedList<BatchedSpriteQuad>();
    [NonSerialized] public List<BatchedSpriteQuad> drawSequence = new List<BatchedSpriteQuad>();
    [NonSerialized] public SlotLayerComparer layerSorter = new SlotLayerComparer();
    [NonSerialized] public List<SpriteRoot> queuedSprites;
    [NonSerialized] public SkinnedMeshRenderer skinRenderer;
    [NonSerialized] public Mesh batchMesh;
    [NonSerialized] public Texture atlasTexture;
    [NonSerialized] public Transform[] slotBones;
    [NonSerialized] public BoneWeight[] vertexWeights;
    [NonSerialized] public Matrix4x4[] bindMatrices;
    [NonSerialized] public Vector3[] positions;
    [NonSerialized] public int[] indices;
    [NonSerialized] public Vector2[] texCoords;
    [NonSerialized] public Vector2[] texCoords2;
    [NonSerialized] public Color[] vertexColors;
    public int triangleOrder = 1;
    public int growthStep = 10;
    public bool keepBoundsFresh = true;
    public bool showBoundsGizmo;
    public bool keepAcrossScenes;
    [NonSerialized] public bool startedUp;
    [NonSerialized] public bool positionsDirty;
    [NonSerialized] public bool texCoordsDirty;
    [NonSerialized] public bool colorsDirty;
    [NonSerialized] public bool rebuildAll;
    [NonSerialized] public bool boundsDirty;
    [NonSerialized] public float boundsRefreshInterval;

    // ---- registration ----

    public BatchedSpriteQuad AddSprite(SpriteRoot sprite)
    {
        if (ReferenceEquals(sprite, null))
            return null;
        if (sprite.manager == this && sprite.addedToBatcher)
            return sprite.quad as BatchedSpriteQuad;
        if (!startedUp)
        {
            if (queuedSprites == null)
                queuedSprites = new List<SpriteRoot>();
            queuedSprites.Add(sprite);
            return null;
        }
        // A sprite another batcher holds leaves it first, or its old slot would go on drawing.
        BatchedSpriteQuad old = sprite.quad as BatchedSpriteQuad;
        if (old != null && old.Batcher != null && old.Batcher != this)
            old.Batcher.RemoveSprite(sprite);
        if (freeSlots.Empty)
            GrowSlots(growthStep);
        BatchedSpriteQuad slot = freeSlots.Head;
        int s = slot.slotIndex;
        freeSlots.Remove(slot);
        sprite.Quad = slot;
        sprite.manager = this;
        sprite.addedToBatcher = true;
        slot.drawLayer = sprite.drawLayer;
        slotBones[s] = sprite.gameObject.transform;
        // The slot's vertices are the sprite's own local corners: under its own transform as the
        // bone they need no bind pose (the skin matrix is the bone's times the pose).
        bindMatrices[s] = Matrix4x4.identity;
        usedSlots.Add(slot);
        slot.Init();
        SortByDrawLayer();
        rebuildAll = true;
        positionsDirty = true;
        texCoordsDirty = true;
        return slot;
    }

    public BatchedSpriteQuad AddSprite(GameObject go)
    {
        SpriteRoot sprite = go != null ? go.GetComponent(typeof(SpriteRoot)) as SpriteRoot : null;
        return sprite != null ? AddSprite(sprite) : null;
    }

    public SpriteRoot CreateFromPrefab(GameObject prefab, Vector3 position, Quaternion rotation)
    {
        GameObject made = Instantiate(prefab, position, rotation) as GameObject;
        if (made == null)
            return null;
        AddSprite(made);
        return made.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
    }

    public SpriteRoot CreateFromPrefab(GameObject prefab)
    {
        return CreateFromPrefab(prefab, Vector3.zero, Quaternion.identity);
    }

    // Only the batcher that owns a slot releases it: a sprite removed through another batcher is
    // released by its own, so that neither batcher's arrays and lists take the other's slot.
    public void RemoveSprite(SpriteRoot sprite)
    {
        if (ReferenceEquals(sprite, null))
            return;
        BatchedSpriteQuad slot = sprite.quad as BatchedSpriteQuad;
        if (slot == null)
            return;
        if (slot.Batcher != this)
        {
            if (slot.Batcher != null)
                slot.Batcher.RemoveSprite(sprite);
            return;
        }
        if (sprite.manager == this)
        {
            sprite.manager = null;
            sprite.addedToBatcher = false;
        }
        ReleaseSlot(slot);
    }

    public void RemoveSprite(BatchedSpriteQuad slot)
    {
        if (slot == null || slot.Batcher != this || ReferenceEquals(slot.OwnerSprite, null))
            return;
        SpriteRoot sprite = slot.OwnerSprite;
        if (sprite.manager == this)
        {
            sprite.manager = null;
            sprite.addedToBatcher = false;
        }
        ReleaseSlot(slot);
    }

    void ReleaseSlot(BatchedSpriteQuad slot)
    {
        int s = slot.slotIndex;
        for (int k = 0; k < 4; ++k)
            positions[4 * s + k] = Vector3.zero;
        usedSlots.Remove(slot);
        if (this != null)
            slotBones[s] = transform;
        slot.ClearHidden();
        SpriteRoot sprite = slot.OwnerSprite;
        if (!ReferenceEquals(sprite, null))
            sprite.Quad = null;
        slot.OwnerSprite = null;
        freeSlots.Add(slot);
        positionsDirty = true;
    }

    public bool HasSprite(SpriteRoot sprite)
    {
        for (ListIterator<BatchedSpriteQuad> it = usedSlots.Begin(); !it.Done; it.Next())
            if (ReferenceEquals(it.Current.OwnerSprite, sprite))
            {
                it.End();
                return true;
            }
        return false;
    }

    public BatchedSpriteQuad SlotAt(int index)
    {
        return slots != null && index >= 0 && index < slots.Length ? slots[index] : null;
    }

    public bool HasStarted() { return startedUp; }

    public int SlotCount { get { return slots != null ? slots.Length : 0; } }

    // ---- draw order ----

    // A stable sort: slots of one layer keep their order from one sort to the next, so they do
    // not swap places (and flicker) whenever a sprite is added.
    public void SortByDrawLayer()
    {
        for (int i = 1; i < drawSequence.Count; ++i)
        {
            BatchedSpriteQuad moving = drawSequence[i];
            int j = i - 1;
            while (j >= 0 && layerSorter.Compare(drawSequence[j], moving) > 0)
            {
                drawSequence[j + 1] = drawSequence[j];
                --j;
            }
            drawSequence[j + 1] = moving;
        }
        WriteTriangles(0, drawSequence.Count);
        rebuildAll = true;
    }

    void WriteTriangles(int first, int end)
    {
        for (int p = first; p < end; ++p)
        {
            int v = 4 * drawSequence[p].slotIndex, at = 6 * p;
            if (triangleOrder == 0)
            {
                indices[at] = v; indices[at + 1] = v + 1; indices[at + 2] = v + 3;
                indices[at + 3] = v + 3; indices[at + 4] = v + 1; indices[at + 5] = v + 2;
            }
            else
            {
                indices[at] = v; indices[at + 1] = v + 3; indices[at + 2] = v + 1;
                indices[at + 3] = v + 3; indices[at + 4] = v + 2; indices[at + 5] = v + 1;
            }
        }
    }

    // Moves the slot from list position i to position to; the triangles in between follow it.
    void MoveInDrawOrder(int i, int to)
    {
        int[] saved = new int[6];
        Array.Copy(indices, 6 * i, saved, 0, 6);
        BatchedSpriteQuad slot = drawSequence[i];
        if (to > i)
            Array.Copy(indices, 6 * (i + 1), indices, 6 * i, 6 * (to - i));
        else if (to < i)
            Array.Copy(indices, 6 * to, indices, 6 * (to + 1), 6 * (i - to));
        Array.Copy(saved, 0, indices, 6 * to, 6);
        drawSequence.RemoveAt(i);
        drawSequence.Insert(to, slot);
        rebuildAll = true;
    }

    public void BringToFront(BatchedSpriteQuad slot)
    {
        int i = drawSequence.IndexOf(slot);
        if (i < 0)
            return;
        slot.drawLayer = drawSequence[drawSequence.Count - 1].drawLayer + 1;
        MoveInDrawOrder(i, drawSequence.Count - 1);
    }

    public void SendToBack(BatchedSpriteQuad slot)
    {
        int i = drawSequence.IndexOf(slot);
        if (i < 0)
            return;
        slot.drawLayer = drawSequence[0].drawLayer - 1;
        MoveInDrawOrder(i, 0);
    }

    public void PlaceAbove(BatchedSpriteQuad slot, BatchedSpriteQuad other)
    {
        int i = drawSequence.IndexOf(slot), o = drawSequence.IndexOf(other);
        if (i < 0 || o < 0 || i > o)
            return;
        slot.drawLayer = other.drawLayer + 1;
        MoveInDrawOrder(i, o);
    }

    public void PlaceBelow(BatchedSpriteQuad slot, BatchedSpriteQuad other)
    {
        int i = drawSequence.IndexOf(slot), o = drawSequence.IndexOf(other);
        if (i < 0 || o < 0 || i < o)
            return;
        slot.drawLayer = other.drawLayer - 1;
        MoveInDrawOrder(i, o);
    }

    // ---- change flags and bounds ----

    public void FlagPositions() { positionsDirty = true; }
    public void FlagTexCoords() { texCoordsDirty = true; }
    public void FlagColors() { colorsDirty = true; }
    public void FlagBounds() { boundsDirty = true; }

    public void StartBoundsTimer(float seconds)
    {
        boundsRefreshInterval = seconds;
        InvokeRepeating(kFlagBounds, seconds, seconds);
    }

    public void StopBoundsTimer() { CancelInvoke(kFlagBounds); }

    // ---- texture conversions ----

    public Vector2 PixelSizeToUV(Vector2 size)
    {
        if (atlasTexture == null)
            return Vector2.zero;
        return new Vector2(size.x / atlasTexture.width, size.y / atlasTexture.height);
    }

    public Vector2 PixelSizeToUV(int x, int y) { return PixelSizeToUV(new Vector2(x, y)); }

    // A texture one texel wide or high has no span between texel rows: 0 on that axis.
    public Vector2 PixelPointToUV(Vector2 point)
    {
        if (atlasTexture == null)
            return Vector2.zero;
        int w = atlasTexture.width, h = atlasTexture.height;
        return new Vector2(w > 1 ? point.x / (w - 1) : 0f, h > 1 ? 1f - point.y / (h - 1) : 0f);
    }

    public Vector2 PixelPointToUV(int x, int y) { return PixelPointToUV(new Vector2(x, y)); }

    // ---- growth ----

    public int GrowSlots(int n)
    {
        // Settings come from scenes: a step below 1 grows by one slot.
        if (n < 1)
            n = 1;
        int first = slots == null ? 0 : slots.Length, count = first + n;
        slots = Grown(slots, count);
        slotBones = Grown(slotBones, count);
        bindMatrices = Grown(bindMatrices, count);
        positions = Grown(positions, 4 * count);
        vertexWeights = Grown(vertexWeights, 4 * count);
        texCoords = Grown(texCoords, 4 * count);
        vertexColors = Grown(vertexColors, 4 * count);
        indices = Grown(indices, 6 * count);
        for (int s = 0; s < first; ++s)
            slots[s].SetSharedArrays(positions, texCoords, texCoords2, vertexColors);
        Matrix4x4 freePose = transform.worldToLocalMatrix * transform.localToWorldMatrix;
        for (int s = first; s < count; ++s)
        {
            BatchedSpriteQuad slot = new BatchedSpriteQuad();
            slot.slotIndex = s;
            slot.AttachToBatcher(this);
            slot.SetSharedArrays(positions, texCoords, texCoords2, vertexColors);
            for (int k = 0; k < 4; ++k)
            {
                slot.vertexIndices[k] = slot.texCoordIndices[k] = slot.colorIndices[k] = 4 * s + k;
                BoneWeight weight = new BoneWeight();
                weight.boneIndex0 = s;
                weight.weight0 = 1f;
                vertexWeights[4 * s + k] = weight;
            }
            slots[s] = slot;
            freeSlots.Add(slot);
            int v = 4 * s, at = 6 * drawSequence.Count;
            indices[at] = v; indices[at + 1] = v + 3; indices[at + 2] = v + 1;
            indices[at + 3] = v + 3; indices[at + 4] = v + 2; indices[at + 5] = v + 1;
            drawSequence.Add(slot);
            slotBones[s] = transform;
            bindMatrices[s] = freePose;
        }
        positionsDirty = texCoordsDirty = colorsDirty = rebuildAll = true;
        return first;
    }

    static T[] Grown<T>(T[] old, int length)
    {
        T[] grown = new T[length];
        if (old != null)
            Array.Copy(old, grown, old.Length);
        return grown;
    }

    // ---- engine hooks ----

    // An editing aid: behind the kit's play-mode switch like the edit-mode flush.
    public virtual void OnDrawGizmos()
    {
        if (showBoundsGizmo && !SpriteKitPlayMode.IsPlaying)
            DrawBoundsGizmo();
    }

    // The per-frame flush of the editing tool, behind the kit's play-mode switch.
    public virtual void Update()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        Flush(true);
    }

    // After every sprite's Update has written its slot.
    public virtual void LateUpdate()
    {
        if (!SpriteKitPlayMode.IsPlaying)
            return;
        Flush(false);
    }

    void Flush(bool editing)
    {
        if (!startedUp || batchMesh == null)
            return;
        if (rebuildAll)
        {
            rebuildAll = colorsDirty = positionsDirty = texCoordsDirty = boundsDirty = false;
            skinRenderer.bones = slotBones;
            batchMesh.Clear();
            batchMesh.vertices = positions;
            batchMesh.bindposes = bindMatrices;
            batchMesh.boneWeights = vertexWeights;
            batchMesh.uv = texCoords;
            batchMesh.colors = vertexColors;
            batchMesh.triangles = indices;
            if (editing)
                return;
            batchMesh.RecalculateNormals();
            if (keepBoundsFresh)
                batchMesh.RecalculateBounds();
            return;
        }
        if (positionsDirty)
        {
            positionsDirty = false;
            if (keepBoundsFresh || editing)
                boundsDirty = true;
            batchMesh.vertices = positions;
        }
        if (boundsDirty)
        {
            batchMesh.RecalculateBounds();
            boundsDirty = false;
        }
        if (colorsDirty)
        {
            colorsDirty = false;
            batchMesh.colors = vertexColors;
        }
        if (texCoordsDirty)
        {
            texCoordsDirty = false;
            batchMesh.uv = texCoords;
        }
    }

    public void Awake() { StartUp(); }

    void StartUp()
    {
        if (startedUp)
            return;
        if (queuedSprites == null)
            queuedSprites = new List<SpriteRoot>();
        skinRenderer = GetComponent(typeof(SkinnedMeshRenderer)) as SkinnedMeshRenderer;
        if (skinRenderer == null)
        {
            Debug.LogError("The sprite batcher on \"" + name + "\" needs a SkinnedMeshRenderer on its game object; it draws nothing.");
            return;
        }
        Material shared = skinRenderer.sharedMaterial;
        if (shared != null)
            atlasTexture = shared.GetTexture(SpriteQuadMesh.kMainTexture);
        if (skinRenderer.sharedMesh == null)
            skinRenderer.sharedMesh = new Mesh();
        batchMesh = skinRenderer.sharedMesh;
        batchMesh.MarkDynamic();
        if (keepAcrossScenes)
        {
            DontDestroyOnLoad(this);
            DontDestroyOnLoad(batchMesh);
        }
        GrowSlots(growthStep);
        transform.rotation = Quaternion.identity;
        startedUp = true;
        for (int i = 0; i < queuedSprites.Count; ++i)
            AddSprite(queuedSprites[i]);
    }

    public void DrawBoundsGizmo()
    {
        if (skinRenderer == null)
            return;
        Gizmos.color = new Color(1f, 0.92f, 0.016f, 1f);
        Bounds b = skinRenderer.bounds;
        Vector3 size = b.size, centre = b.center;
        float s = 0.015f * Mathf.Max(size.x, Mathf.Max(size.y, size.z));
        Gizmos.DrawLine(centre - Vector3.up * s, centre + Vector3.up * s);
        Gizmos.DrawLine(centre - Vector3.right * s, centre + Vector3.right * s);
        Gizmos.DrawLine(centre - Vector3.forward * s, centre + Vector3.forward * s);
        Gizmos.DrawWireCube(centre, size);
    }
}
