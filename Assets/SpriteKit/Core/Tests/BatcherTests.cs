// The sprite batcher on the real skinned mesh renderer and mesh: slots, growth, layers and the
// draw-order moves, the flush's uploads read back from the mesh, the batched quad's writes, and
// sprites moved between batchers. Expected arrays are worked out here from the slot layout.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.BatcherTests
{
    public static class BatcherTests
    {
        public static SpriteBatcher Batcher(Stage stage, string name, Material material, int growthStep)
        {
            GameObject holder = stage.Made(name);
            SkinnedMeshRenderer renderer = holder.AddComponent(typeof(SkinnedMeshRenderer)) as SkinnedMeshRenderer;
            Assert.True(renderer != null, "the batcher's object has a skinned mesh renderer");
            renderer.sharedMaterial = material;
            holder.SetActive(false);
            SpriteBatcher batcher = holder.AddComponent(typeof(SpriteBatcher)) as SpriteBatcher;
            batcher.growthStep = growthStep;
            holder.SetActive(true);
            Assert.True(batcher.HasStarted(), "started at wake-up");
            return batcher;
        }

        // A sprite whose settings name the batcher before it wakes, as a scene's would.
        public static PixelRegionSprite Batched(Stage stage, SpriteBatcher batcher, string name, Vector3 position, int layer)
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = position;
            holder.SetActive(false);
            PixelRegionSprite sprite = holder.AddComponent(typeof(PixelRegionSprite)) as PixelRegionSprite;
            sprite.managed = true;
            sprite.manager = batcher;
            sprite.drawLayer = layer;
            holder.SetActive(true);
            Assert.True(sprite.quad is BatchedSpriteQuad, name + " has a batched quad");
            return sprite;
        }

        public static Material Atlas(Stage stage, int size)
        {
            Texture2D texture = stage.Keep(SpriteHarness.SolidTexture(size, size, new Color(1, 1, 1, 1)));
            return stage.Keep(SpriteHarness.SpriteMaterial(texture));
        }

        static int Slot(SpriteRoot sprite) { return ((BatchedSpriteQuad)sprite.quad).slotIndex; }

        [CorvaTest]
        public static void StartUpMakesTenSlotsAndSpritesTakeThemFromTheTop()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Batcher", Atlas(stage, 64), 10);
                batcher.LateUpdate();
                Mesh mesh = batcher.batchMesh;
                Assert.Equal(10, batcher.SlotCount, "slots");
                Assert.Equal(40, mesh.vertexCount, "vertices");
                Assert.Equal(60, mesh.triangles.Length, "triangle entries");
                List<PixelRegionSprite> sprites = new List<PixelRegionSprite>();
                for (int i = 0; i < 11; ++i)
                    sprites.Add(Batched(stage, batcher, "Sprite " + i, Vector3.zero, 0));
                Assert.Equal(9, Slot(sprites[0]), "the first takes slot 9");
                Assert.Equal(8, Slot(sprites[1]), "the next slot 8");
                Assert.Equal(0, Slot(sprites[9]), "the tenth slot 0");
                Assert.Equal(20, batcher.SlotCount, "the eleventh grows to 20");
                Assert.Equal(19, Slot(sprites[10]), "and takes the highest new slot");
                Assert.True(batcher.AddSprite(sprites[3]) == sprites[3].quad, "the same sprite twice: the same quad");
                Assert.True(batcher.HasSprite(sprites[3]), "registered");
                Assert.True(batcher.SlotAt(20) == null && batcher.SlotAt(19) == sprites[10].quad, "slots by number");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ABatcherThatHasNotStartedQueuesItsSprites()
        {
            Stage stage = new Stage();
            try
            {
                GameObject holder = stage.Made("Late batcher");
                SkinnedMeshRenderer renderer = holder.AddComponent(typeof(SkinnedMeshRenderer)) as SkinnedMeshRenderer;
                renderer.sharedMaterial = Atlas(stage, 64);
                holder.SetActive(false);
                SpriteBatcher batcher = holder.AddComponent(typeof(SpriteBatcher)) as SpriteBatcher;
                Assert.False(batcher.HasStarted(), "not woken while its object is inactive");
                PixelRegionSprite sprite = stage.Sprite("Queued", Vector3.zero);
                sprite.Managed = true;
                Assert.True(batcher.AddSprite(sprite) == null, "queued: no quad yet");
                holder.SetActive(true);
                Assert.True(sprite.quad is BatchedSpriteQuad && sprite.manager == batcher && sprite.addedToBatcher, "added at start-up");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheFlushUploadsTheSlotLayout()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Layout", Atlas(stage, 64), 4);
                PixelRegionSprite sprite = Batched(stage, batcher, "Laid out", new Vector3(5, 6, 7), 0);
                sprite.SetColor(new Color(0.2f, 0.4f, 0.6f, 1));
                sprite.SetUVs(new Rect(0.25f, 0.5f, 0.125f, 0.25f));
                sprite.SetSize(4, 2);
                batcher.LateUpdate();
                Mesh mesh = batcher.batchMesh;
                int s = Slot(sprite);
                Assert.Equal(3, s, "the highest slot");
                Vector3[] v = mesh.vertices;
                Vector3[] expected = { new Vector3(-2, 1, 0), new Vector3(-2, -1, 0), new Vector3(2, -1, 0), new Vector3(2, 1, 0) };
                for (int k = 0; k < 4; ++k)
                    SpriteHarness.Near(expected[k], v[4 * s + k], "the sprite's local corner " + k);
                for (int other = 0; other < 12; ++other)
                    Assert.Equal(Vector3.zero, v[other], "free slots are collapsed, vertex " + other);
                Vector2[] uv = mesh.uv;
                SpriteHarness.Near(new Vector2(0.25f, 0.75f), uv[4 * s], "top left texture coordinate");
                SpriteHarness.Near(new Vector2(0.375f, 0.5f), uv[4 * s + 2], "bottom right");
                Color[] colors = mesh.colors;
                for (int k = 0; k < 4; ++k)
                    Assert.Equal(new Color(0.2f, 0.4f, 0.6f, 1), colors[4 * s + k], "colour " + k);
                BoneWeight[] weights = mesh.boneWeights;
                for (int i = 0; i < 16; ++i)
                {
                    Assert.Equal(i / 4, weights[i].boneIndex0, "vertex " + i + " follows its slot's bone");
                    Assert.Equal(1f, weights[i].weight0, "fully");
                    Assert.Equal(0f, weights[i].weight1 + weights[i].weight2 + weights[i].weight3, "and nothing else");
                }
                Matrix4x4[] poses = mesh.bindposes;
                Assert.Equal(4, poses.Length, "one pose a slot");
                Assert.Equal(Matrix4x4.identity, poses[s], "a taken slot draws under its sprite's own transform");
                Transform[] bones = batcher.skinRenderer.bones;
                Assert.True(bones[s] == sprite.transform && bones[0] == batcher.transform, "bones: the sprite's, else the batcher's");
                // The sorted order of one layer: slot 3 first (it is first in the list after the
                // stable sort of equal layers: the list's own order), order 1: corners 1, 4, 2, 4, 3, 2.
                int[] triangles = mesh.triangles;
                Assert.Equal("0 3 1 3 2 1", string.Join(" ", Array.ConvertAll(Sub(triangles, 0, 6), t => t.ToString())), "slot 0's triangles first");
                Assert.Equal("12 15 13 15 14 13", string.Join(" ", Array.ConvertAll(Sub(triangles, 18, 6), t => t.ToString())), "slot 3's last");
            }
            finally { stage.Discard(); }
        }

        static int[] Sub(int[] a, int at, int n)
        {
            int[] part = new int[n];
            Array.Copy(a, at, part, 0, n);
            return part;
        }

        static string Order(SpriteBatcher batcher)
        {
            List<string> names = new List<string>();
            foreach (BatchedSpriteQuad slot in batcher.drawSequence)
                if (slot.OwnerSprite != null)
                    names.Add(slot.OwnerSprite.name);
            return string.Join(" ", names.ToArray());
        }

        [CorvaTest]
        public static void LayersSortStablyAndTheMovesChangeThem()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Layers", Atlas(stage, 64), 10);
                Batched(stage, batcher, "L3", Vector3.zero, 3);
                Batched(stage, batcher, "L1", Vector3.zero, 1);
                PixelRegionSprite two = Batched(stage, batcher, "L2", Vector3.zero, 2);
                Assert.Equal("L1 L2 L3", Order(batcher), "layers 3, 1, 2 draw as 1, 2, 3");
                // Equal layers keep their order through any number of sorts and additions.
                for (int i = 0; i < 5; ++i)
                    Batched(stage, batcher, "E" + i, Vector3.zero, 2);
                string before = Order(batcher);
                for (int i = 0; i < 7; ++i)
                {
                    batcher.SortByDrawLayer();
                    Batched(stage, batcher, "X" + i, Vector3.zero, 9);
                }
                Assert.True(Order(batcher).StartsWith(before), "the same order after more sorts and adds: " + Order(batcher));
                // The triangles follow the list: position p holds its slot's quad at 6 p.
                batcher.LateUpdate();
                int[] triangles = batcher.batchMesh.triangles;
                for (int p = 0; p < batcher.drawSequence.Count; ++p)
                    Assert.Equal(4 * batcher.drawSequence[p].slotIndex, triangles[6 * p], "position " + p);

                BatchedSpriteQuad last = batcher.drawSequence[batcher.drawSequence.Count - 1];
                int lastLayer = last.drawLayer;
                batcher.BringToFront(last);
                Assert.True(batcher.drawSequence[batcher.drawSequence.Count - 1] == last, "the last slot stays last");
                Assert.Equal(lastLayer + 1, last.drawLayer, "one layer higher");
                BatchedSpriteQuad l2 = (BatchedSpriteQuad)two.quad;
                int firstLayer = batcher.drawSequence[0].drawLayer;
                batcher.SendToBack(l2);
                Assert.True(batcher.drawSequence[0] == l2 && l2.drawLayer == firstLayer - 1, "sent to the back, one layer below the first");
                BatchedSpriteQuad other = batcher.drawSequence[5];
                batcher.PlaceAbove(l2, other);
                Assert.True(batcher.drawSequence[5] == l2 && batcher.drawSequence[4] == other, "placed above: at the other's place, the other below");
                Assert.Equal(other.drawLayer + 1, l2.drawLayer, "one above its layer");
                BatchedSpriteQuad back = batcher.drawSequence[2];
                batcher.PlaceAbove(l2, back);
                Assert.True(batcher.drawSequence[5] == l2, "above a slot it is already in front of: nothing");
                batcher.PlaceBelow(l2, back);
                Assert.True(batcher.drawSequence[2] == l2 && batcher.drawSequence[3] == back && l2.drawLayer == back.drawLayer - 1, "placed below");
                batcher.LateUpdate();
                triangles = batcher.batchMesh.triangles;
                for (int p = 0; p < batcher.drawSequence.Count; ++p)
                    Assert.Equal(4 * batcher.drawSequence[p].slotIndex + 3, triangles[6 * p + 1], "after the moves, position " + p);
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TriangleOrderZeroAppliesAtTheFirstSort()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Order zero", Atlas(stage, 64), 10);
                batcher.triangleOrder = 0;
                int v = 4 * batcher.drawSequence[0].slotIndex;
                Assert.Equal(string.Join(" ", new[] { v, v + 3, v + 1, v + 3, v + 2, v + 1 }), string.Join(" ", Array.ConvertAll(Sub(batcher.indices, 0, 6), t => t.ToString())), "corners 1, 4, 2, 4, 3, 2 until sorted");
                batcher.SortByDrawLayer();
                Assert.Equal(string.Join(" ", new[] { v, v + 1, v + 3, v + 3, v + 1, v + 2 }), string.Join(" ", Array.ConvertAll(Sub(batcher.indices, 0, 6), t => t.ToString())), "then 1, 2, 4, 4, 2, 3");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TextureConversionsOnTheAtlas()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Conversions", Atlas(stage, 256), 1);
                SpriteHarness.Near(new Vector2(0, 1), batcher.PixelPointToUV(0, 0), "the top-left texel");
                SpriteHarness.Near(new Vector2(0.5f, 0.25f), batcher.PixelSizeToUV(128, 64), "a size");
                SpriteHarness.Near(new Vector2(1, 0), batcher.PixelPointToUV(255, 255), "the bottom-right texel");
                Texture2D thin = stage.Keep(SpriteHarness.SolidTexture(1, 4, new Color(1, 1, 1, 1)));
                SpriteBatcher narrow = Batcher(stage, "Narrow", stage.Keep(SpriteHarness.SpriteMaterial(thin)), 1);
                Vector2 p = narrow.PixelPointToUV(0, 3);
                Assert.True(p.x == 0f && p.y == 0f, "a texture one texel wide: 0 across, no division by zero: " + p);
                Assert.Equal(1, narrow.SlotCount, "a growth step of 1");
                SpriteBatcher zero = Batcher(stage, "Zero step", Atlas(stage, 8), 0);
                Assert.Equal(1, zero.SlotCount, "a growth step of 0 grows by 1");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void RemovedSlotsCollapseAndAreTakenAgain()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Removal", Atlas(stage, 64), 10);
                PixelRegionSprite first = Batched(stage, batcher, "First", Vector3.zero, 0);
                first.SetSize(2, 2);
                int s = Slot(first);
                batcher.RemoveSprite(first);
                for (int k = 0; k < 4; ++k)
                    Assert.Equal(Vector3.zero, batcher.positions[4 * s + k], "collapsed corner " + k);
                Assert.True(first.quad == null && first.manager == null && !first.addedToBatcher, "the sprite is off the batcher");
                Assert.False(batcher.HasSprite(first), "no longer registered");
                Assert.True(batcher.slotBones[s] == batcher.transform, "the slot's bone is the batcher's again");
                PixelRegionSprite second = Batched(stage, batcher, "Second", Vector3.zero, 0);
                Assert.Equal(s, Slot(second), "the released slot is taken next");
                batcher.RemoveSprite(first);
                Assert.True(second.quad != null && batcher.HasSprite(second), "removing a sprite without a slot changes nothing");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void GrowthRebindsTheQuadsAndUnchangedFramesAssignNothing()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Growth", Atlas(stage, 64), 2);
                PixelRegionSprite early = Batched(stage, batcher, "Early", Vector3.zero, 0);
                Batched(stage, batcher, "Second", Vector3.zero, 0);
                Batched(stage, batcher, "Grows", Vector3.zero, 0);
                Assert.Equal(4, batcher.SlotCount, "grown");
                int s = Slot(early);
                early.SetColor(new Color(0, 1, 0, 1));
                Assert.Equal(new Color(0, 1, 0, 1), batcher.vertexColors[4 * s], "a quad written after the growth lands in the new arrays");
                early.SetSize(6, 6);
                Assert.Near(3, batcher.positions[4 * s + 2].x, 1e-6, "its vertices too");
                batcher.LateUpdate();

                // A frame without changes assigns nothing: what the mesh holds stays.
                Mesh mesh = batcher.batchMesh;
                Vector3[] marker = new Vector3[16];
                marker[0] = new Vector3(9, 9, 9);
                Vector2[] uvMarker = new Vector2[16];
                uvMarker[0] = new Vector2(0.5f, 0.5f);
                mesh.vertices = marker;
                mesh.uv = uvMarker;
                batcher.LateUpdate();
                Assert.Equal(new Vector3(9, 9, 9), mesh.vertices[0], "no vertices assigned");
                Assert.Equal(new Vector2(0.5f, 0.5f), mesh.uv[0], "no texture coordinates assigned");
                early.SetColor(new Color(1, 0, 1, 1));
                Assert.True(batcher.colorsDirty && !batcher.positionsDirty && !batcher.texCoordsDirty, "only the colours are flagged");
                batcher.LateUpdate();
                Assert.Equal(new Color(1, 0, 1, 1), mesh.colors[4 * s], "the colours were assigned");
                Assert.Equal(new Vector3(9, 9, 9), mesh.vertices[0], "and nothing else");
                Assert.Equal(new Vector2(0.5f, 0.5f), mesh.uv[0], "nor the texture coordinates");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheBatchedQuadWritesOnlyItsSlot()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Quad writes", Atlas(stage, 64), 4);
                PixelRegionSprite sprite = Batched(stage, batcher, "Writer", Vector3.zero, 0);
                BatchedSpriteQuad quad = (BatchedSpriteQuad)sprite.quad;
                Vector3[] positions = new Vector3[16];
                Vector2[] uvs = new Vector2[16], second = new Vector2[16];
                Color[] colors = new Color[16];
                quad.SetSharedArrays(positions, uvs, second, colors);
                batcher.positionsDirty = batcher.colorsDirty = false;
                quad.SetColor(new Color(1, 0, 0, 1));
                int changed = 0;
                foreach (Color c in colors)
                    if (c != new Color(0, 0, 0, 0))
                        ++changed;
                Assert.Equal(4, changed, "SetColor changes exactly four colours");
                Assert.True(batcher.colorsDirty, "and flags them");
                quad.Vertices[0] = new Vector3(1, 2, 3);
                quad.Hide(true);
                for (int k = 0; k < 4; ++k)
                    Assert.Equal(Vector3.zero, positions[4 * quad.slotIndex + k], "hiding collapses the slot");
                Assert.True(batcher.positionsDirty && quad.IsHidden(), "flagged and hidden");
                positions[4 * quad.slotIndex] = new Vector3(7, 7, 7);
                quad.Vertices[0] = new Vector3(1, 2, 3);
                quad.UpdateVertices();
                Assert.Equal(new Vector3(7, 7, 7), positions[4 * quad.slotIndex], "while hidden the shared vertices stay");
                quad.TexCoords[0] = new Vector2(0.25f, 0.5f);
                quad.TexCoords2[0] = new Vector2(0.75f, 0.75f);
                quad.UpdateTexCoords();
                Assert.Equal(new Vector2(0.25f, 0.5f), uvs[4 * quad.slotIndex], "texture coordinates are written while hidden");
                Assert.Equal(new Vector2(0, 0), second[4 * quad.slotIndex], "without useTexCoords2 the second set is untouched");
                sprite.width = 2;
                sprite.height = 2;
                quad.Hide(false);
                Assert.Near(1, positions[4 * quad.slotIndex + 2].x, 1e-6, "shown: rebuilt from the sprite's size");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ASpriteMovesBetweenBatchersCleanly()
        {
            Stage stage = new Stage();
            try
            {
                Material material = Atlas(stage, 64);
                SpriteBatcher a = Batcher(stage, "Batcher A", material, 4), b = Batcher(stage, "Batcher B", material, 4);
                PixelRegionSprite sprite = Batched(stage, a, "Mover", Vector3.zero, 0);
                sprite.SetSize(2, 2);
                int inA = Slot(sprite);
                Assert.True(b.AddSprite(sprite) != null, "taken by B");
                Assert.True(((BatchedSpriteQuad)sprite.quad).Batcher == b && sprite.manager == b, "in B");
                Assert.False(a.HasSprite(sprite), "A let it go");
                Assert.Equal(Vector3.zero, a.positions[4 * inA + 2], "its old slot in A draws nothing");
                Assert.Equal(4, a.freeSlots.Count, "and is free again");
                a.RemoveSprite(sprite);
                Assert.False(b.HasSprite(sprite), "removed through A: B, which holds it, releases it");
                Assert.Equal(4, a.freeSlots.Count + a.usedSlots.Count, "A's lists are whole");
                Assert.Equal(4, b.freeSlots.Count, "B's slot is free again");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void DisablingAndEnablingABatchedSpriteRegistersItAgain()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Enabling", Atlas(stage, 64), 4);
                PixelRegionSprite sprite = Batched(stage, batcher, "Switched", Vector3.zero, 0);
                sprite.Start();
                sprite.gameObject.SetActive(false);
                Assert.False(batcher.HasSprite(sprite), "disabled: off the batcher");
                Assert.True(sprite.savedManager == batcher, "remembered");
                sprite.gameObject.SetActive(true);
                Assert.True(batcher.HasSprite(sprite) && sprite.manager == batcher, "enabled: on it again");
                sprite.SetDrawLayer(5);
                Assert.Equal(5, ((BatchedSpriteQuad)sprite.quad).drawLayer, "SetDrawLayer reaches the slot");
                sprite.Managed = false;
                Assert.False(batcher.HasSprite(sprite), "no longer managed: released");
                Assert.True(sprite.quad is SpriteQuadMesh, "with its own quad");
            }
            finally { stage.Discard(); }
        }

        // Outside play mode (through the kit's switch) the editing tool's per-frame message
        // flushes, and the play-mode flush does nothing.
        [CorvaTest]
        public static void TheEditModeFlushRunsOnlyOutsidePlayMode()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Edit flush", Atlas(stage, 64), 3);
                Batched(stage, batcher, "Edited", Vector3.zero, 0).SetSize(2, 2);
                batcher.Update();
                Assert.True(batcher.rebuildAll, "in play mode the edit flush does nothing");
                SpriteKitPlayMode.IsPlaying = false;
                batcher.LateUpdate();
                Assert.True(batcher.rebuildAll, "outside play mode the play flush does nothing");
                batcher.Update();
                Assert.False(batcher.rebuildAll || batcher.positionsDirty, "the edit flush rebuilt the mesh");
                Assert.Equal(12, batcher.batchMesh.vertexCount, "four vertices a slot");
                Assert.Near(1, batcher.batchMesh.vertices[4 * 2 + 2].x, 1e-6, "with the sprite's corner in its slot");
            }
            finally { stage.Discard(); }
        }
        // With fresh bounds off, an upload of the same number of vertices keeps the mesh's old
        // bounds; the bounds timer flags them by name on the engine's repeating call, so they catch
        // up at the first period after a change and stop catching up once the timer is stopped.
        // The fake clock steps 1/60 s a frame; the waits stay clear of the period's edges.
        [CorvaTest]
        public static IEnumerator TheBoundsTimerRefreshesStaleBoundsEachPeriod()
        {
            Stage stage = new Stage();
            try
            {
                SpriteBatcher batcher = Batcher(stage, "Bounds timer", Atlas(stage, 64), 2);
                batcher.keepBoundsFresh = false;
                PixelRegionSprite sprite = Batched(stage, batcher, "Sized", Vector3.zero, 0);
                sprite.SetSize(4, 2);
                yield return null;
                SpriteHarness.Near(new Vector3(4, 2, 0), batcher.batchMesh.bounds.size, "the first upload sizes the bounds");
                sprite.SetSize(8, 2);
                yield return 2;
                Assert.Near(8, batcher.batchMesh.vertices[4 * Slot(sprite) + 2].x * 2, 1e-4, "the new corners are uploaded");
                SpriteHarness.Near(new Vector3(4, 2, 0), batcher.batchMesh.bounds.size, "without the timer the bounds stay stale");
                batcher.StartBoundsTimer(0.25f);
                Assert.Equal(0.25f, batcher.boundsRefreshInterval, "the interval is kept");
                yield return 9;
                SpriteHarness.Near(new Vector3(4, 2, 0), batcher.batchMesh.bounds.size, "0.15 s: not yet flagged");
                yield return 9;
                SpriteHarness.Near(new Vector3(8, 2, 0), batcher.batchMesh.bounds.size, "0.3 s: flagged and recalculated");
                sprite.SetSize(16, 2);
                yield return 5;
                SpriteHarness.Near(new Vector3(8, 2, 0), batcher.batchMesh.bounds.size, "0.38 s: the next period has not come");
                yield return 9;
                SpriteHarness.Near(new Vector3(16, 2, 0), batcher.batchMesh.bounds.size, "0.53 s: the second period caught up");
                batcher.StopBoundsTimer();
                sprite.SetSize(2, 2);
                yield return 40;
                SpriteHarness.Near(new Vector3(16, 2, 0), batcher.batchMesh.bounds.size, "a stopped timer flags nothing");
                batcher.FlagBounds();
                yield return null;
                SpriteHarness.Near(new Vector3(2, 2, 0), batcher.batchMesh.bounds.size, "a flag by hand recalculates at the next flush");
            }
            finally { stage.Discard(); }
        }
        // The bounds gizmo, seen through the gizmo calls: yellow, the centre cross of three lines
        // (up, right, forward) with arms 0.015 of the largest bounds side, then the wire box at the
        // renderer's bounds; the engine's gizmo message draws it only with the setting on and only
        // outside play mode, the direct call always.
        [CorvaTest]
        public static void TheBoundsGizmoDrawsTheCrossAndTheBox()
        {
            Stage stage = new Stage();
            try
            {
                // One slot: no free slot collapsed at the batcher's own origin widens the bounds.
                SpriteBatcher batcher = Batcher(stage, "Gizmo", Atlas(stage, 64), 1);
                PixelRegionSprite sprite = Batched(stage, batcher, "Boxed", new Vector3(3, 4, 5), 0);
                sprite.SetSize(40, 20);
                batcher.LateUpdate();
                Bounds bounds = batcher.skinRenderer.bounds;
                SpriteHarness.Near(new Vector3(3, 4, 5), bounds.center, "the renderer's bounds follow the sprite");
                SpriteHarness.Near(new Vector3(40, 20, 0), bounds.size, "and its size");
                float s = 0.015f * 40f;
                Vector3 c = bounds.center;
                float[] expected = {
                    0, 1f, 0.92f, 0.016f, 1f, 0, 0,
                    1, c.x, c.y - s, c.z, c.x, c.y + s, c.z,
                    1, c.x - s, c.y, c.z, c.x + s, c.y, c.z,
                    1, c.x, c.y, c.z - s, c.x, c.y, c.z + s,
                    2, c.x, c.y, c.z, 40, 20, 0,
                };

                Native.BeginGizmoCapture();
                batcher.DrawBoundsGizmo();
                float[] drawn = Native.TakeGizmoCalls();
                Assert.Equal(expected.Length, drawn.Length, "a colour, three lines and a box");
                for (int i = 0; i < expected.Length; ++i)
                    Assert.Near(expected[i], drawn[i], 1e-4, "call " + i / 7 + " value " + i % 7);

                batcher.showBoundsGizmo = true;
                Native.BeginGizmoCapture();
                batcher.OnDrawGizmos();
                Assert.Equal(0, Native.TakeGizmoCalls().Length, "in play mode the message draws nothing");
                SpriteKitPlayMode.IsPlaying = false;
                Native.BeginGizmoCapture();
                batcher.OnDrawGizmos();
                Assert.Equal(expected.Length, Native.TakeGizmoCalls().Length, "outside play mode it draws the gizmo");
                batcher.showBoundsGizmo = false;
                Native.BeginGizmoCapture();
                batcher.OnDrawGizmos();
                Assert.Equal(0, Native.TakeGizmoCalls().Length, "and nothing with the setting off");
            }
            finally
            {
                SpriteKitPlayMode.IsPlaying = true;
                stage.Discard();
            }
        }
    }
}
