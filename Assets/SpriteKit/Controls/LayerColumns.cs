// The layer sprites of the toggle and the radio button follow columns of animation indices: one
// per state, then the hover and the pressed looks; -1 hides the layer in that column.
using CorvaEngine;

public static class LayerColumns
{
    // Each layer's animation index for each name (letter case ignored); an empty entry is
    // logged once, naming the control, and left out (all -1).
    public static int[,] Find(SpriteRoot[] layers, string[] names, string control)
    {
        int[,] indices = new int[layers.Length, names.Length];
        for (int j = 0; j < layers.Length; ++j)
        {
            for (int k = 0; k < names.Length; ++k)
                indices[j, k] = -1;
            if (layers[j] == null)
            {
                Debug.LogError(UIControlNames.EmptyLayer(control, j));
                continue;
            }
            for (int k = 0; k < names.Length; ++k)
                indices[j, k] = names[k] == null ? -1 : layers[j].GetAnimIndex(names[k]);
        }
        return indices;
    }

    public static int At(int[,] indices, int layer, int column)
    {
        if (indices == null || layer >= indices.GetLength(0) || column < 0 || column >= indices.GetLength(1))
            return -1;
        return indices[layer, column];
    }

    // Column c on every layer: shown with its animation, or hidden at -1; nothing when c is the
    // column applied last.
    public static void Apply(SpriteRoot[] layers, int[,] indices, ref int applied, int c)
    {
        if (c == applied)
            return;
        applied = c;
        Show(layers, indices, c);
    }

    public static void Show(SpriteRoot[] layers, int[,] indices, int c)
    {
        if (layers == null)
            return;
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
                continue;
            int index = At(indices, i, c);
            if (index != -1)
            {
                layer.Hide(false);
                layer.PlayAnimByIndex(index);
            }
            else
                layer.Hide(true);
        }
    }

    // The column's animation on the layers that have one; the others stay as they are.
    public static void SelectWhereAny(SpriteRoot[] layers, int[,] indices, int c)
    {
        if (layers == null)
            return;
        for (int i = 0; i < layers.Length; ++i)
        {
            int index = At(indices, i, c);
            if (layers[i] != null && index != -1)
                layers[i].PlayAnimByIndex(index);
        }
    }

    // The layer's game object joins the transitions of a set.
    public static void JoinSet(StateTransitionSet set, SpriteRoot layer)
    {
        if (set == null || set.transitions == null || layer == null)
            return;
        foreach (QuibTransition t in set.transitions)
            if (t != null)
                t.AddSubject(layer.gameObject);
    }
}
