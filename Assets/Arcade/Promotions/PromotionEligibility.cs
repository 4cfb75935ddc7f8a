// Whether an item is offered at one occasion: never, while it has never been shown, or in rotation
// (least shown first) until the player accepts it.
public enum PromotionEligibility
{
    Never = 0,
    Once = 1,
    Repeat = 2,
}
