// The controls with their controller moves recorded (and still made on the real controller).
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaScriptTests
{
    public sealed class RecordingFirstPerson : FirstPersonControl
    {
        public readonly List<Vector3> moves = new List<Vector3>();

        protected override void MoveCharacter(Vector3 motion)
        {
            moves.Add(motion);
            base.MoveCharacter(motion);
        }
    }

    public sealed class RecordingCameraRelative : CameraRelativeControl
    {
        public readonly List<Vector3> moves = new List<Vector3>();

        protected override void MoveCharacter(Vector3 motion)
        {
            moves.Add(motion);
            base.MoveCharacter(motion);
        }
    }

    public sealed class RecordingPlayerRelative : PlayerRelativeControl
    {
        public readonly List<Vector3> moves = new List<Vector3>();

        protected override void MoveCharacter(Vector3 motion)
        {
            moves.Add(motion);
            base.MoveCharacter(motion);
        }
    }

    public sealed class RecordingSideScroll : SideScrollControl
    {
        public readonly List<Vector3> moves = new List<Vector3>();

        protected override void MoveCharacter(Vector3 motion)
        {
            moves.Add(motion);
            base.MoveCharacter(motion);
        }
    }

    public sealed class RecordingTapControl : TapControl
    {
        public readonly List<Vector3> moves = new List<Vector3>();

        protected override void MoveCharacter(Vector3 motion)
        {
            moves.Add(motion);
            base.MoveCharacter(motion);
        }
    }
}
