// What the scene tests share: objects made per test and destroyed after, the tracker's recorder and
// a sound recorder installed, and an arcade scene built the way the bundle lays it out: the camera
// rig with the pivot and the camera, stop objects named by their identifiers with their view point
// and view target, and panel templates kept inactive as prefabs.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public sealed class SceneFixture
    {
        static readonly List<Object> s_Made = new List<Object>();

        public AnalyticsRecorder analytics;
        public readonly List<string> sounds = new List<string>();
        public GameObject rig;
        public GameObject pivot;
        public GameObject cameraObject;
        public CameraTouchController cameraController;
        public GameObject root;
        public GameObject controllerObject;
        public ArcadeSceneController controller;

        // Everything an earlier test left removed, and the recorders installed.
        public static SceneFixture Fresh()
        {
            foreach (Object made in s_Made)
            {
                if (made != null)
                    Object.DestroyImmediate(made);
            }
            s_Made.Clear();
            ArcadeSceneController.Instance = null;
            ArcadeFrontEnd.Current = null;
            AppFlags.ArcadeVisited = false;
            OrientationManager.currentOrientation = 1;
            CameraTouchController.crossPromotionAllowed = false;
            SceneFixture fixture = new SceneFixture();
            fixture.analytics = AnalyticsRecorder.Install();
            SceneSound.Player = clip => fixture.sounds.Add(clip == null ? "(none)" : clip.name);
            return fixture;
        }

        public static GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            s_Made.Add(made);
            return made;
        }

        public static GameObject Make(string name, Vector3 position, GameObject parent)
        {
            GameObject made = Make(name);
            if (parent != null)
                made.transform.parent = parent.transform;
            made.transform.position = position;
            return made;
        }

        public static void Keep(Object made)
        {
            s_Made.Add(made);
        }

        // The rig at the origin, the pivot and the camera (the main camera) under it.
        public void BuildRig()
        {
            rig = Make(ArcadeSceneNames.CameraRig);
            pivot = Make("Pivot", Vector3.zero, rig);
            cameraObject = Make(ArcadeSceneNames.CameraObject, Vector3.zero, pivot);
            cameraObject.AddComponent<Camera>();
            cameraObject.tag = "MainCamera";
            cameraController = cameraObject.AddComponent<CameraTouchController>();
            root = Make(ArcadeSceneNames.SceneRoot);
        }

        // A stop object named by the identifier, its view point (with its kind) and view target.
        public static GameObject MakeStop(string id, Vector3 at, Vector3 viewPoint, Vector3 viewTarget, int kind)
        {
            GameObject stop = Make(id, at, null);
            GameObject point = Make(ArcadeSceneNames.ViewPoint, viewPoint, stop);
            if (kind != 0)
                point.AddComponent<ViewKindMarker>().markerKind = kind;
            Make(ArcadeSceneNames.ViewTarget, viewTarget, stop);
            return stop;
        }

        // An inactive template with the named children the controller looks for.
        public static GameObject MakePanelTemplate(string name, params string[] children)
        {
            GameObject panel = Make(name);
            foreach (string child in children)
                Make(child, Vector3.zero, panel);
            panel.SetActive(false);
            return panel;
        }

        // The controller; its Start runs at the next frame.
        public ArcadeSceneController AddController()
        {
            controllerObject = Make("SceneController");
            controller = controllerObject.AddComponent<ArcadeSceneController>();
            return controller;
        }

        // The panels alive now whose name starts with the template's.
        public static int LiveCopies(string templateName)
        {
            int count = 0;
            foreach (GameObject found in Object.FindObjectsOfType(typeof(GameObject)))
            {
                if (found.name == templateName + "(Clone)")
                    ++count;
            }
            return count;
        }
    }
}
