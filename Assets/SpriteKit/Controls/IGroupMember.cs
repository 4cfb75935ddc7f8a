// What a control group needs of its members: whether the member is the selected one (a group
// deselects the others through it, whatever kind of control each is), and its name.
public interface IGroupMember
{
    bool Value { get; set; }
    string name { get; set; }
}
