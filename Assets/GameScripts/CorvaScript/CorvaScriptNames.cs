// The scene names this module's scripts look for. Every character script starts at the object of
// the one spawn name when the scene has it.
public static class CorvaScriptNames
{
    public const string SpawnPoint = "PlayerSpawn";
}
