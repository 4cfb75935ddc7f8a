// What the radio and toggle tests share: sprite radio buttons drawn with the atlas cells of the
// controls' scene (selected: cell 0, unselected: cell 1, disabled: cell 3), made before their first
// frame under a chosen parent, and plain radio buttons on boxes of their own.
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests
{
    // Radio buttons whose current transition a test can see.
    public class ProbeRadio : UIRadioButton
    {
        public QuibTransition Current { get { return currentTransition; } }
        public bool Pending { get { return pendingWhileInactive; } }
    }

    public class ProbePlainRadio : UIPlainRadioButton
    {
        public QuibTransition Current { get { return currentTransition; } }
    }

    public static class RadioScene
    {
        public const int kSelectedCell = 0, kUnselectedCell = 1, kDisabledCell = 3;

        public static ProbeRadio Radio(ButtonScene scene, string name, Transform parent, Vector2 centre, float width, float height, bool startSelected = false)
        {
            GameObject holder = scene.stage.Made(name);
            if (parent != null)
                holder.transform.parent = parent;
            holder.transform.position = new Vector3(centre.x, centre.y, 0f);
            holder.SetActive(false);
            ProbeRadio radio = holder.AddComponent(typeof(ProbeRadio)) as ProbeRadio;
            Assert.True(radio != null, "the radio button is added");
            radio.stateAnims[0] = ButtonScene.Anim(UIControlNames.kSelected, scene.cells[kSelectedCell]);
            radio.stateAnims[1] = ButtonScene.Anim(UIControlNames.kUnselected, scene.cells[kUnselectedCell]);
            radio.stateAnims[2] = ButtonScene.Anim(UIControlNames.kDisabled, scene.cells[kDisabledCell]);
            radio.startSelected = startSelected;
            radio.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            radio.renderCamera = scene.camera;
            holder.SetActive(true);
            radio.Setup(width, height, scene.material);
            return radio;
        }

        public static ProbePlainRadio Plain(ButtonScene scene, string name, Transform parent, Vector2 centre, bool startSelected = false)
        {
            GameObject holder = scene.stage.Made(name);
            if (parent != null)
                holder.transform.parent = parent;
            holder.transform.position = new Vector3(centre.x, centre.y, 0f);
            BoxCollider box = holder.AddComponent(typeof(BoxCollider)) as BoxCollider;
            box.size = new Vector3(40f, 30f, 1f);
            holder.SetActive(false);
            ProbePlainRadio radio = holder.AddComponent(typeof(ProbePlainRadio)) as ProbePlainRadio;
            radio.startSelected = startSelected;
            holder.SetActive(true);
            return radio;
        }

        // A transition of a set that moves its subject, so that it runs for a while.
        public static void Move(QuibTransition t, Vector3 to, float duration)
        {
            AnimationParams move = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
            move.vector = to;
            move.duration = duration;
            move.easing = QuibAnimation.EASING_TYPE.LINEAR;
        }
    }
}
