// What a transition tells its listeners when it starts and when it has ended.
public delegate void TransitionCallback(QuibTransition transition);
