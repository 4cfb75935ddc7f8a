// The session of the later program of the Morbrel board: the same session with its own game key (and
// so its own ROM folder), ROM file set, program mode, sound table and machine addresses, which the
// one flag it sets selects.
public class MorbrelVariant : Morbrel
{
    public MorbrelVariant()
    {
        gameKey = "MorbrelVariant";
    }

    public override bool InitializeMachine()
    {
        isVariant = 1;
        return base.InitializeMachine();
    }
}
