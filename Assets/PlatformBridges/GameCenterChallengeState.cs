// The platform's challenge-state number, kept as it comes (numbers beyond these stay as they are).
public enum GameCenterChallengeState
{
    Invalid = 0,
    Pending = 1,
    Completed = 2,
    Declined = 3,
}
