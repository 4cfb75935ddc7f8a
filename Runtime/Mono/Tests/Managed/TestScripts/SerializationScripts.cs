// Scripts whose fields the script-field serializer moves: one field of every supported kind,
// the field-selection rules, callbacks, arrays and lists, and a nine-level nesting chain.
// Fields the tests reach only through the serializer or reflection.
#pragma warning disable 169, 414, 649
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using CorvaEngine;

public enum IntEnum { First = 1, Second = 0x01020304 }
public enum ByteEnum : byte { Low = 3, High = 200 }
public enum LongEnum : long { Big = 1L << 40 }

[Serializable]
public class NestedClass
{
    public int number;
    public string text;
    public bool constructed = true;
}

[Serializable]
public struct NestedStruct
{
    public float value;
    public int count;
}

public class ReferenceTarget : MonoBehaviour {}
public class OtherTarget : MonoBehaviour {}

public class AllKinds : MonoBehaviour
{
    public bool flagA;
    public bool flagB;
    public byte small;
    public int number;
    public float single;
    public double precise;
    public string text;
    public Vector2 v2;
    public Vector3 v3;
    public Vector4 v4;
    public Rect rect;
    public Quaternion rotation;
    public Matrix4x4 matrix;
    public Bounds bounds;
    public Color color;
    public Color32 color32;
    public LayerMask mask;
    public IntEnum intEnum;
    public ByteEnum byteEnum;
    public ReferenceTarget target;
    public AnimationCurve curve;
    public Gradient gradient;
    public RectOffset offset;
    public GUIStyle style;
    public NestedClass nested;
    public NestedStruct nestedStruct;
    public bool[] boolArray;
    public byte[] byteArray;
    public int[] intArray;
    public float[] floatArray;
    public double[] doubleArray;
    public string[] stringArray;
    public Vector2[] v2Array;
    public Vector3[] v3Array;
    public Vector4[] v4Array;
    public Rect[] rectArray;
    public Quaternion[] rotationArray;
    public Matrix4x4[] matrixArray;
    public Bounds[] boundsArray;
    public Color[] colorArray;
    public Color32[] color32Array;
    public LayerMask[] maskArray;
    public IntEnum[] intEnumArray;
    public ByteEnum[] byteEnumArray;
    public ReferenceTarget[] targetArray;
    public AnimationCurve[] curveArray;
    public Gradient[] gradientArray;
    public RectOffset[] offsetArray;
    public GUIStyle[] styleArray;
    public NestedClass[] nestedArray;
    public NestedStruct[] nestedStructArray;
    public List<int> intList;
    public List<string> stringList;
    public List<Vector3> v3List;
    public List<ReferenceTarget> targetList;
    public List<RectOffset> offsetList;
    public List<NestedClass> nestedList;
    public List<NestedStruct> nestedStructList;
    public List<byte> byteList;

    static Vector3 V3(float x, float y, float z) { Vector3 v; v.x = x; v.y = y; v.z = z; return v; }

    public void Fill(ReferenceTarget referenced)
    {
        flagA = true; flagB = false; small = 0xAB; number = -5; single = 1.5f; precise = 0.25; text = "h\u00e9";
        v2.x = 1; v2.y = 2;
        v3 = V3(3, 4, 5);
        v4.x = 6; v4.y = 7; v4.z = 8; v4.w = 9;
        rect.x = 10; rect.y = 11; rect.width = 12; rect.height = 13;
        rotation.x = 0; rotation.y = 0; rotation.z = 0; rotation.w = 1;
        matrix.m00 = 1; matrix.m01 = 5; matrix.m10 = 2; matrix.m33 = 16;
        bounds.m_Center = V3(1, 2, 3); bounds.m_Extents = V3(4, 5, 6);
        color.r = 0.5f; color.g = 0.25f; color.b = 0.125f; color.a = 1;
        color32.r = 1; color32.g = 2; color32.b = 3; color32.a = 4;
        mask.m_Mask = unchecked((int)0x80000001);
        intEnum = IntEnum.Second; byteEnum = ByteEnum.High;
        target = referenced;
        curve = new AnimationCurve(); gradient = new Gradient(); offset = new RectOffset(); style = new GUIStyle();
        nested = new NestedClass(); nested.number = 42; nested.text = "in";
        nestedStruct.value = 2.5f; nestedStruct.count = 9;
        boolArray = new bool[] { true, false, true };
        byteArray = new byte[] { 7 };
        intArray = new int[] { 1, -1 };
        floatArray = new float[] { 0.5f };
        doubleArray = new double[] { -2.0 };
        stringArray = new string[] { "ab", null };
        v2Array = new Vector2[1]; v2Array[0] = v2;
        v3Array = new Vector3[] { V3(1, 2, 3), V3(4, 5, 6) };
        v4Array = new Vector4[1]; v4Array[0] = v4;
        rectArray = new Rect[1]; rectArray[0] = rect;
        rotationArray = new Quaternion[1]; rotationArray[0] = rotation;
        matrixArray = new Matrix4x4[1]; matrixArray[0] = matrix;
        boundsArray = new Bounds[1]; boundsArray[0] = bounds;
        colorArray = new Color[1]; colorArray[0] = color;
        color32Array = new Color32[1]; color32Array[0] = color32;
        maskArray = new LayerMask[1]; maskArray[0] = mask;
        intEnumArray = new IntEnum[] { IntEnum.First };
        byteEnumArray = new ByteEnum[] { ByteEnum.Low, ByteEnum.High };
        targetArray = new ReferenceTarget[] { referenced, null };
        curveArray = new AnimationCurve[] { new AnimationCurve() };
        gradientArray = new Gradient[] { new Gradient() };
        offsetArray = new RectOffset[] { new RectOffset(), null };
        styleArray = new GUIStyle[] { new GUIStyle() };
        nestedArray = new NestedClass[] { new NestedClass() };
        nestedArray[0].number = 3; nestedArray[0].text = "x";
        nestedStructArray = new NestedStruct[1]; nestedStructArray[0] = nestedStruct;
        intList = new List<int>(8); intList.Add(10); intList.Add(20); intList.Add(30);
        stringList = new List<string>(); stringList.Add("list");
        v3List = new List<Vector3>(); v3List.Add(V3(7, 8, 9));
        targetList = new List<ReferenceTarget>(); targetList.Add(referenced);
        offsetList = new List<RectOffset>(); offsetList.Add(new RectOffset());
        nestedList = new List<NestedClass>(); nestedList.Add(new NestedClass()); nestedList[0].number = 77;
        nestedStructList = new List<NestedStruct>(); nestedStructList.Add(nestedStruct);
        byteList = new List<byte>(); byteList.Add(1); byteList.Add(2);
    }

    static string Seq<T>(IEnumerable<T> items)
    {
        if (items == null) return "null";
        StringBuilder b = new StringBuilder("[");
        foreach (T item in items) b.Append(item == null ? "null" : item.ToString()).Append(',');
        return b.Append(']').ToString();
    }

    static string S(Vector3 v) { return v.x + "," + v.y + "," + v.z; }

    // Every plain value, string and reference identity in one text, so that two instances can be
    // compared by the host.
    public string Describe()
    {
        StringBuilder b = new StringBuilder();
        b.Append(flagA).Append(flagB).Append(small).Append('|').Append(number).Append('|').Append(single).Append('|')
            .Append(precise).Append('|').Append(text).Append('|');
        b.Append(v2.x).Append(v2.y).Append(S(v3)).Append(v4.x).Append(v4.y).Append(v4.z).Append(v4.w).Append('|');
        b.Append(rect.x).Append(rect.y).Append(rect.width).Append(rect.height).Append('|');
        b.Append(rotation.x).Append(rotation.y).Append(rotation.z).Append(rotation.w).Append('|');
        b.Append(matrix.m00).Append(matrix.m01).Append(matrix.m10).Append(matrix.m33).Append(matrix.m23).Append('|');
        b.Append(S(bounds.m_Center)).Append(S(bounds.m_Extents)).Append('|');
        b.Append(color.r).Append(color.g).Append(color.b).Append(color.a).Append('|');
        b.Append(color32.r).Append(color32.g).Append(color32.b).Append(color32.a).Append(mask.m_Mask).Append('|');
        b.Append(intEnum).Append(byteEnum).Append('|');
        b.Append(object.ReferenceEquals(target, null) ? 0 : target.GetInstanceID()).Append('|');
        b.Append(curve != null).Append(gradient != null).Append(offset != null).Append(style != null).Append('|');
        b.Append(nested == null ? "null" : nested.number + nested.text).Append(nestedStruct.value).Append(nestedStruct.count).Append('|');
        b.Append(Seq(boolArray)).Append(Seq(byteArray)).Append(Seq(intArray)).Append(Seq(floatArray)).Append(Seq(doubleArray));
        b.Append(Seq(stringArray)).Append(v2Array.Length).Append(Seq(v3Array == null ? null : Array.ConvertAll(v3Array, S)));
        b.Append(v4Array[0].w).Append(rectArray[0].height).Append(rotationArray[0].w).Append(matrixArray[0].m01);
        b.Append(S(boundsArray[0].m_Extents)).Append(colorArray[0].g).Append(color32Array[0].b).Append(maskArray[0].m_Mask);
        b.Append(Seq(intEnumArray)).Append(Seq(byteEnumArray)).Append('|');
        foreach (ReferenceTarget t in targetArray) b.Append(object.ReferenceEquals(t, null) ? 0 : t.GetInstanceID()).Append(',');
        b.Append(curveArray.Length).Append(gradientArray.Length).Append(offsetArray.Length).Append(styleArray.Length);
        b.Append(nestedArray[0].number).Append(nestedArray[0].text).Append(nestedStructArray[0].count).Append('|');
        b.Append(Seq(intList)).Append(Seq(stringList)).Append(S(v3List[0])).Append(targetList[0].GetInstanceID());
        b.Append(offsetList.Count).Append(nestedList[0].number).Append(nestedStructList[0].value).Append(Seq(byteList));
        return b.ToString();
    }
}

public class SelectionRules : MonoBehaviour
{
    public int publicField;
    int privateField;
    [SerializeField] int privateMarked;
    public static int staticField;
    public readonly int readonlyField;
    [NonSerialized] public int notSerialized;
    public long longField;
    public short shortField;
    public uint uintField;
    public char charField;
    public SelectionRules selfReference;
    public Action callback;
    public LongEnum longEnum;
    public long[] longArray;
    public char[] charArray;
    public object[] objectArray;
    public int[][] jaggedArray;
    public List<List<int>> listOfLists;
    public int Private { get { return privateField; } set { privateField = value; } }
}

[SerializePrivateVariables]
public class PrivateVariables : MonoBehaviour
{
    int hidden;
    public int Hidden { get { return hidden; } set { hidden = value; } }
}

[Serializable]
public class SelfNested
{
    public int value;
    public SelfNested again;
}

public class SelfReferenceHolder : MonoBehaviour
{
    public SelfNested holder;
}

public class CallbackScript : MonoBehaviour, ISerializationCallbackReceiver
{
    public int value;
    public static StringBuilder trace = new StringBuilder();
    public void OnBeforeSerialize() { trace.Append("before;"); }
    public void OnAfterDeserialize() { trace.Append("after;"); }
    public static string Take() { string s = trace.ToString(); trace.Length = 0; return s; }
}

public class EmptyScript : MonoBehaviour
{
    int unused;
    public int Unused { get { return unused; } }
}

public class ArrayCases : MonoBehaviour
{
    public int[] numbers;
    public List<int> list;
    public Vector3[] points;
    public NestedClass[] items;
    public ReferenceTarget[] targets;
    public ReferenceTarget single;
    public NestedClass nested;
    public string[] texts;
    public string text;
    public RectOffset offset;

    object rememberedNumbers, rememberedItems, rememberedPoints, rememberedList;

    static int[] ListItems(List<int> l)
    {
        return (int[])typeof(List<int>).GetField("_items", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).GetValue(l);
    }

    public void MakeNumbers(int count) { numbers = new int[count]; }
    public void MakeList(int capacity, int count) { list = new List<int>(capacity); for (int i = 0; i < count; ++i) list.Add(i + 1); }
    public void MakePoints(int count) { points = new Vector3[count]; }
    public void MakeItems() { items = new NestedClass[2]; items[1] = new NestedClass(); items[1].number = 5; }
    public void Remember()
    {
        rememberedNumbers = numbers; rememberedPoints = points; rememberedList = list;
        rememberedItems = list == null ? null : ListItems(list);
    }
    public bool SameNumbers() { return numbers != null && object.ReferenceEquals(numbers, rememberedNumbers); }
    public bool SamePoints() { return points != null && object.ReferenceEquals(points, rememberedPoints); }
    public bool SameList() { return list != null && object.ReferenceEquals(list, rememberedList); }
    public bool SameListItems() { return list != null && object.ReferenceEquals(ListItems(list), rememberedItems); }
    public int ListCapacity() { return list == null ? -1 : ListItems(list).Length; }

    object rememberedText, rememberedFirstText, rememberedSecondText;
    public void SetTexts(string single, string first, string second)
    {
        text = single; texts = new string[] { first, second };
        rememberedText = text; rememberedFirstText = first; rememberedSecondText = second;
    }
    // Which of the three strings set are still the same objects: "text", "0" and "1" when kept.
    public string KeptTexts()
    {
        return (object.ReferenceEquals(text, rememberedText) ? "text" : "") +
            (texts != null && object.ReferenceEquals(texts[0], rememberedFirstText) ? "0" : "") +
            (texts != null && object.ReferenceEquals(texts[1], rememberedSecondText) ? "1" : "");
    }

    static string Seq<T>(IEnumerable<T> items)
    {
        if (items == null) return "null";
        StringBuilder b = new StringBuilder("[");
        foreach (T item in items) b.Append(item == null ? "null" : item.ToString()).Append(',');
        return b.Append(']').ToString();
    }

    public string Describe()
    {
        StringBuilder b = new StringBuilder();
        b.Append("numbers=").Append(Seq(numbers)).Append(" list=").Append(Seq(list));
        b.Append(" points=").Append(points == null ? "null" : points.Length.ToString());
        b.Append(" items=");
        if (items == null) b.Append("null");
        else foreach (NestedClass n in items) b.Append(n == null ? "null" : n.number + (n.constructed ? "c" : "u")).Append(',');
        b.Append(" targets=");
        if (targets == null) b.Append("null");
        else foreach (ReferenceTarget t in targets) b.Append(object.ReferenceEquals(t, null) ? 0 : t.GetInstanceID()).Append(',');
        b.Append(" single=").Append(object.ReferenceEquals(single, null) ? 0 : single.GetInstanceID());
        b.Append(" nested=").Append(nested == null ? "null" : nested.number.ToString());
        b.Append(" texts=").Append(Seq(texts)).Append(" text=").Append(text == null ? "null" : "'" + text + "'");
        b.Append(" offset=").Append(offset == null ? "null" : "set");
        return b.ToString();
    }
}

public class ThisIsAScriptClassWhoseNameIsLongerThanOneHundredAndTwentyCharactersSoThatItsReferenceTypeNameNeedsMoreThanAFixedBufferOfOneHundredTwentyEight : MonoBehaviour {}

public class LongNameHolder : MonoBehaviour
{
    public ThisIsAScriptClassWhoseNameIsLongerThanOneHundredAndTwentyCharactersSoThatItsReferenceTypeNameNeedsMoreThanAFixedBufferOfOneHundredTwentyEight target;
}

[Serializable] public class Level8 { public int value8; public NestedClass tooDeep; public int[] deepArray; public List<int> deepList; public NestedStruct deepStruct; }
[Serializable] public class Level7 { public int value7; public Level8 next; }
[Serializable] public class Level6 { public int value6; public Level7 next; }
[Serializable] public class Level5 { public int value5; public Level6 next; }
[Serializable] public class Level4 { public int value4; public Level5 next; }
[Serializable] public class Level3 { public int value3; public Level4 next; }
[Serializable] public class Level2 { public int value2; public Level3 next; }
[Serializable] public class Level1 { public int value1; public Level2 next; }

public class DeepChain : MonoBehaviour
{
    public Level1 next;
}

[Serializable]
public class NestedWithReference
{
    public ReferenceTarget target;
}

public class RemapCases : MonoBehaviour
{
    public ReferenceTarget[] targets;
    public List<ReferenceTarget> targetList;
    public NestedWithReference holder;
    public NestedClass plain;
    public int[] numbers;

    public string Describe()
    {
        return "targets=" + (targets == null ? "null" : targets.Length.ToString()) +
            " targetList=" + (targetList == null ? "null" : targetList.Count.ToString()) +
            " holder=" + (holder == null ? "null" : object.ReferenceEquals(holder.target, null) ? "0" : holder.target.GetInstanceID().ToString()) +
            " plain=" + (plain == null ? "null" : "set") + " numbers=" + (numbers == null ? "null" : "set");
    }
}

public class BadInputTarget : MonoBehaviour
{
    public int[] numbers = new int[] { 5, 6 };
    public List<int> list = new List<int>(new int[] { 7 });
    public string text = "kept";
    public AnimationCurve curve = new AnimationCurve();
    public string[] texts = new string[] { "a" };

    public string Describe()
    {
        return string.Join(",", Array.ConvertAll(numbers, n => n.ToString())) + "|" + list.Count + ":" + list[0] +
            "|" + text + "|" + texts.Length + texts[0];
    }
}

public class RaceScript : MonoBehaviour
{
    public int a = 1;
    public string b = "race";
    public NestedClass c = new NestedClass();
    public List<Vector3> d = new List<Vector3>(new Vector3[3]);
    public float[] e = new float[] { 1, 2 };
}

public class FiftyFields : MonoBehaviour
{
    public int i0;
    public int i1;
    public int i2;
    public int i3;
    public float f0;
    public float f1;
    public float f2;
    public string s0;
    public Vector3 v0;
    public bool b0;
    public int i4;
    public int i5;
    public int i6;
    public int i7;
    public float f3;
    public float f4;
    public float f5;
    public string s1;
    public Vector3 v1;
    public bool b1;
    public int i8;
    public int i9;
    public int i10;
    public int i11;
    public float f6;
    public float f7;
    public float f8;
    public string s2;
    public Vector3 v2;
    public bool b2;
    public int i12;
    public int i13;
    public int i14;
    public int i15;
    public float f9;
    public float f10;
    public float f11;
    public string s3;
    public Vector3 v3;
    public bool b3;
    public int i16;
    public int i17;
    public int i18;
    public int i19;
    public float f12;
    public float f13;
    public float f14;
    public string s4;
    public Vector3 v4;
    public bool b4;
    public void Fill()
    {
        i0 = 14;
        i1 = 14;
        i2 = 14;
        i3 = 14;
        f0 = 0.5f;
        f1 = 0.5f;
        f2 = 0.5f;
        s0 = "text s0";
        v0.x = 1; v0.y = 2; v0.z = 3;
        b0 = true;
        i4 = 14;
        i5 = 14;
        i6 = 14;
        i7 = 14;
        f3 = 0.5f;
        f4 = 0.5f;
        f5 = 0.5f;
        s1 = "text s1";
        v1.x = 1; v1.y = 2; v1.z = 3;
        b1 = true;
        i8 = 14;
        i9 = 14;
        i10 = 21;
        i11 = 21;
        f6 = 0.5f;
        f7 = 0.5f;
        f8 = 0.5f;
        s2 = "text s2";
        v2.x = 1; v2.y = 2; v2.z = 3;
        b2 = true;
        i12 = 21;
        i13 = 21;
        i14 = 21;
        i15 = 21;
        f9 = 0.5f;
        f10 = 0.5f;
        f11 = 0.5f;
        s3 = "text s3";
        v3.x = 1; v3.y = 2; v3.z = 3;
        b3 = true;
        i16 = 21;
        i17 = 21;
        i18 = 21;
        i19 = 21;
        f12 = 0.5f;
        f13 = 0.5f;
        f14 = 0.5f;
        s4 = "text s4";
        v4.x = 1; v4.y = 2; v4.z = 3;
        b4 = true;
    }
}

public class FiveBools : MonoBehaviour
{
    public bool[] flags = new bool[] { true, false, true, true, false };
    public int after = 9;
}

// A skin's custom styles and settings set as a loaded file sets them: straight into the fields,
// leaving the style table to OnEnable.
public static class SkinFill
{
    public static void Fill(GUISkin skin)
    {
        FieldInfo field = typeof(GUISkin).GetField("m_CustomStyles", BindingFlags.Instance | BindingFlags.NonPublic);
        field.SetValue(skin, new GUIStyle[] { new GUIStyle(), null, new GUIStyle() });
        GUISettings settings = skin.settings;
        settings.selectWordOnDoubleClick = false;
        settings.cursorColor = new Color(0.25f, 0.5f, 0.75f, 1f);
        settings.cursorFlashSpeed = 0.75f;
    }

    public static GUIStyle[] CustomStyles(GUISkin skin)
    {
        return (GUIStyle[])typeof(GUISkin).GetField("m_CustomStyles", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(skin);
    }

    public static float FlashSpeed(GUISkin skin) { return skin.settings.cursorFlashSpeed; }
}
