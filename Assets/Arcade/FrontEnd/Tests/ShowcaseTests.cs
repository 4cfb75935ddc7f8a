// The unlock showcase inside the engine on the GL device, with cubes for cabinet models: a model
// lit at a total equal to its price and a black silhouette below it, the fit worked out from the
// cube's size, the sway turning the model, the list built in price order between spacers, the
// banner of the later of two crossed prices, entries without a resource name or without a model.
using System.Collections;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace FrontEndTests
{
    public static class ShowcaseTests
    {
        static readonly List<GameObject> s_Made = new List<GameObject>();

        static GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            s_Made.Add(made);
            return made;
        }

        // The renderers' world boxes are brought up to date for a camera's culling.
        static void EnsureCamera()
        {
            if (Camera.main != null)
                return;
            GameObject camera = Make("ShowcaseCamera");
            camera.AddComponent<Camera>();
            camera.tag = "MainCamera";
        }

        static Material s_Material;

        // A unit box around its origin, drawn with a plain material, with a collider as a loaded
        // model has.
        static GameObject Cube(string name, Vector3 scale)
        {
            EnsureCamera();
            GameObject cube = Make(name);
            Mesh mesh = new Mesh();
            Vector3[] corners = new Vector3[8];
            for (int i = 0; i < 8; ++i)
                corners[i] = new Vector3((i & 1) == 0 ? -0.5f : 0.5f, (i & 2) == 0 ? -0.5f : 0.5f, (i & 4) == 0 ? -0.5f : 0.5f);
            mesh.vertices = corners;
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5 };
            mesh.RecalculateBounds();
            cube.AddComponent<MeshFilter>().sharedMesh = mesh;
            if (s_Material == null)
                s_Material = Native.MakeMaterial(@"Shader ""Tests/ShowcasePlain"" { Properties { _Color (""Main"", Color) = (1,1,1,1) } SubShader { Pass { Color [_Color] } } }");
            cube.AddComponent<MeshRenderer>().sharedMaterial = s_Material;
            cube.AddComponent<BoxCollider>();
            cube.transform.localScale = scale;
            return cube;
        }

        static void Clean()
        {
            foreach (GameObject made in s_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            s_Made.Clear();
            ArcadeSceneController.Instance = null;
        }

        static UnlockListItemSpec Spec(string title, int price)
        {
            UnlockListItemSpec spec = new UnlockListItemSpec();
            spec.resourceName = title;
            spec.title = title;
            spec.subtitle = title + " below";
            spec.price = price;
            return spec;
        }

        static TicketTracker Tracker(long total)
        {
            TicketTracker tracker = Make("TicketTracker").AddComponent<TicketTracker>();
            tracker.ticketTotal = total;
            return tracker;
        }

        static TextAsset s_Font;

        // A font of the printable characters, each cell 8 x 12 with an advance of 9.
        static TextAsset Font()
        {
            if (s_Font != null)
                return s_Font;
            StringBuilder d = new StringBuilder();
            d.Append("info face=\"Showcase\" size=12 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n");
            d.Append("common lineHeight=14 base=12 scaleW=256 scaleH=256 pages=1 packed=0\npage id=0 file=\"showcase.png\"\n");
            d.Append("chars count=95\n");
            for (int c = 32; c < 127; ++c)
                d.Append("char id=" + c + " x=" + ((c - 32) % 16 * 16) + " y=" + ((c - 32) / 16 * 16) +
                         " width=8 height=12 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n");
            s_Font = Native.MakeTextAsset(Encoding.UTF8.GetBytes(d.ToString()));
            s_Font.name = "Showcase Font";
            return s_Font;
        }

        static SpriteText Label(string name)
        {
            GameObject holder = Make(name);
            holder.SetActive(false);
            SpriteText text = holder.AddComponent<SpriteText>();
            text.fontAsset = Font();
            holder.SetActive(true);
            return text;
        }

        // A showcase with its three labels, its anchor at (10, 20, 30).
        static CabinetShowcase Showcase(string name)
        {
            GameObject item = Make(name);
            CabinetShowcase showcase = item.AddComponent<CabinetShowcase>();
            showcase.titleText = Label(name + "Title");
            showcase.subtitleText = Label(name + "Subtitle");
            showcase.priceText = Label(name + "Price");
            showcase.titleText.transform.position = new Vector3(0f, 50f, 0f);
            showcase.anchor = Make(name + "Anchor");
            showcase.anchor.transform.position = new Vector3(10f, 20f, 30f);
            return showcase;
        }

        [CorvaTest]
        public static void AModelIsLitAtATotalEqualToItsPriceAndABlackSilhouetteBelowIt()
        {
            try
            {
                Tracker(1500);
                UnlockList owner = Make("UnlockList").AddComponent<UnlockList>();
                GameObject prefab = Cube("CabinetModel", new Vector3(1f, 1f, 1f));
                // price, unlocked
                int[][] cases = { new[] { 1500, 1 }, new[] { 1501, 0 }, new[] { 150, 1 } };
                foreach (int[] c in cases)
                {
                    CabinetShowcase showcase = Showcase("Item" + c[0]);
                    showcase.spec = Spec("Cab" + c[0], c[0]);
                    showcase.owner = owner;
                    showcase.ShowModel(prefab);
                    Assert.Equal(c[1] == 1, showcase.unlocked, "price " + c[0] + " at 1500");
                    Color colour = showcase.model.GetComponent<Renderer>().material.color;
                    bool black = colour.r == 0f && colour.g == 0f && colour.b == 0f;
                    Assert.Equal(c[1] == 0, black, "black only while locked, price " + c[0]);
                    Assert.True(showcase.model.GetComponent<Collider>() == null, "the model takes no taps");
                    Assert.True(showcase.model.transform.parent == showcase.transform, "the model under the item");
                    Assert.Equal(c[0].ToString(), showcase.priceText.text, "the price in decimal");
                    Assert.Equal("Cab" + c[0], showcase.titleText.text);
                    Assert.Equal("Cab" + c[0] + " below", showcase.subtitleText.text);
                    s_Made.Add(showcase.model);
                }
            }
            finally
            {
                Clean();
            }
        }

        // A cube scaled (2, 4, 1) is 2 wide and 4 high: to fit 100 x 100 its scale is multiplied by
        // min(100 / 4, 100 / 2) = 25, and its centre is moved onto the anchor.
        [CorvaTest]
        public static IEnumerator AModelIsFittedToTheSizeAndCentredOnTheAnchor()
        {
            CabinetShowcase showcase = Showcase("Fit");
            GameObject model = Cube("Model", new Vector3(2f, 4f, 1f));
            model.transform.position = new Vector3(-7f, 3f, 5f);
            yield return null;
            try
            {
                Vector3 min, max;
                CabinetShowcase.ComputeModelBounds(model, out min, out max);
                Assert.True(Mathf.Abs(max.y - min.y - 4f) < 1e-4f && Mathf.Abs(max.x - min.x - 2f) < 1e-4f, "bounds " + min + " " + max);
                showcase.FitModel(model, 100f);
                Vector3 scale = model.transform.localScale;
                Assert.True(Mathf.Abs(scale.x - 50f) < 1e-3f && Mathf.Abs(scale.y - 100f) < 1e-3f && Mathf.Abs(scale.z - 25f) < 1e-3f,
                            "scale " + scale);
                CabinetShowcase.ComputeModelBounds(model, out min, out max);
                Vector3 centre = (min + max) * 0.5f;
                Assert.True((centre - new Vector3(10f, 20f, 30f)).magnitude < 1e-3f, "centred on the anchor: " + centre);
                Assert.True(Mathf.Abs(max.y - min.y - 100f) < 1e-3f, "100 high");

                // Nothing drawn: no size to fit, nothing changes.
                GameObject empty = Make("Empty");
                CabinetShowcase.ComputeModelBounds(empty, out min, out max);
                Assert.True(min.x == float.MaxValue && max.x == -float.MaxValue, "the bounds start from the largest floats");
                showcase.FitModel(empty, 100f);
                Assert.Equal(1f, empty.transform.localScale.x, "no renderer, no fit");
            }
            finally
            {
                Clean();
            }
        }

        [CorvaTest]
        public static void TheModelTurnsWithTheOwnersSwayAndTheUnlockedOneIsCopiedAtFourHundred()
        {
            try
            {
                Tracker(10000);
                UnlockList owner = Make("UnlockList").AddComponent<UnlockList>();
                CabinetShowcase showcase = Showcase("Sway");
                showcase.spec = Spec("Swaying", 100);
                showcase.spec.rotationOffset = new Vector3(10f, 20f, 0f);
                showcase.owner = owner;
                showcase.ShowModel(Cube("SwayModel", new Vector3(1f, 2f, 1f)));
                s_Made.Add(showcase.model);
                owner.swayAngle = 30f;
                showcase.SendMessage("Update");
                Quaternion expected = Quaternion.Euler(new Vector3(10f, 20f + 180f + 30f, 0f));
                Assert.True(Quaternion.Angle(expected, showcase.model.transform.rotation) < 0.01f,
                            "offset + (0, 180 + sway, 0): " + showcase.model.transform.rotation.eulerAngles);

                int before = Object.FindObjectsOfType(typeof(Renderer)).Length;
                showcase.Select();
                Renderer[] after = (Renderer[])Object.FindObjectsOfType(typeof(Renderer));
                Assert.Equal(before + 1, after.Length, "one copy");
                int copies = 0;
                foreach (Renderer found in after)
                    if (found.gameObject.name == "SwayModel(Clone)(Clone)")
                    {
                        ++copies;
                        s_Made.Add(found.gameObject);
                        Vector3 min, max;
                        CabinetShowcase.ComputeModelBounds(found.gameObject, out min, out max);
                        Assert.True(Mathf.Abs(Mathf.Max(max.x - min.x, max.y - min.y) - 400f) < 0.5f, "fitted to 400: " + min + " " + max);
                    }

                Assert.Equal(1, copies, "the copy of the shown model");
                showcase.unlocked = false;
                showcase.Select();
                Assert.Equal(before + 1, Object.FindObjectsOfType(typeof(Renderer)).Length, "a locked cabinet has no copy");
            }
            finally
            {
                Clean();
            }
        }

        [CorvaTest]
        public static void TheListHoldsTheEntriesInPriceOrderBetweenTwoSpacersAndTheLaterCrossedPriceShowsItsBanner()
        {
            try
            {
                Tracker(0);
                UnlockList owner = Make("UnlockList").AddComponent<UnlockList>();
                owner.list = Make("List").AddComponent<ScrollListControl>();
                GameObject item = Make("ItemTemplate");
                item.AddComponent<UIListItemButton>();
                item.AddComponent<CabinetShowcase>();
                owner.itemPrefab = item;
                GameObject spacer = Make("SpacerTemplate");
                spacer.AddComponent<UIListItemButton>();
                spacer.AddComponent<BoxCollider>();
                owner.spacerPrefab = spacer;
                GameObject banner = Make("BannerTemplate");
                banner.AddComponent<CabinetShowcase>();
                owner.bannerPrefab = banner;
                owner.entries = new[] { Spec("C", 4200), Spec("A", 150), Spec("D", 8250), Spec("B", 1500) };
                LogWatch log = new LogWatch();
                owner.BuildList();
                Assert.Equal(6, owner.list.Count, "four entries and two spacers");
                string[] order = { null, "A", "B", "C", "D", null };
                for (int i = 0; i < order.Length; ++i)
                {
                    IUserDataHolder holder = owner.list.GetItem(i).gameObject.GetComponent(typeof(IUserDataHolder)) as IUserDataHolder;
                    UnlockListItemSpec data = holder == null ? null : holder.UserData as UnlockListItemSpec;
                    Assert.Equal(order[i], data == null ? null : data.title, "item " + i);
                    s_Made.Add(owner.list.GetItem(i).gameObject);
                }
                Assert.True(owner.list.GetItem(0).gameObject.GetComponent<Collider>() == null, "a spacer takes no taps");
                // The cubes-less entries name models the resources do not hold: one error each, no exception.
                int missing = 0;
                foreach (string line in log.Lines)
                    if (line.Contains(CabinetShowcase.NoModelError))
                        ++missing;
                Assert.Equal(4, missing, "one line a model that does not load");

                UnlockWatcher watcher = Make("UnlockWatcher").AddComponent<UnlockWatcher>();
                watcher.unlockList = owner;
                Assert.True(watcher.CheckUnlocks(100, 1600), "two prices crossed");
                Assert.Equal(1, watcher.transform.childCount, "one banner");
                CabinetShowcase shown = watcher.transform.GetChild(0).GetComponent<CabinetShowcase>();
                Assert.Equal(1500, shown.spec.price, "the later entry's banner");
            }
            finally
            {
                UnlockWatcher.Instance = null;
                Clean();
            }
        }

        [CorvaTest]
        public static void AnEntryWithoutAResourceNameLogsItsTitleAndKeepsItsLabelsUnset()
        {
            try
            {
                CabinetShowcase showcase = Showcase("Nameless");
                string before = showcase.titleText.text;
                UnlockListItemSpec spec = Spec("Untitled cabinet", 300);
                spec.resourceName = "";
                LogWatch log = new LogWatch();
                showcase.Setup(spec, null);
                bool logged = false;
                foreach (string line in log.Lines)
                    logged |= line.Contains(CabinetShowcase.NoResourceError + "Untitled cabinet");
                Assert.True(logged, "the title logged: " + string.Join(" | ", log.Lines.ToArray()));
                Assert.Equal(before, showcase.titleText.text, "the labels stay unset");
                Assert.True(showcase.model == null, "no model");
                showcase.SendMessage("Update");
                showcase.Select();
            }
            finally
            {
                Clean();
            }
        }
    }
}
