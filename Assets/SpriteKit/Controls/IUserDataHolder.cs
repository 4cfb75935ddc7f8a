// An object that carries a value of the script's choosing.
public interface IUserDataHolder
{
    object UserData { get; set; }
}
