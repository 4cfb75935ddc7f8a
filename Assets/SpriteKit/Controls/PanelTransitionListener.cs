// Told that a panel's transition has ended, with the panel and the transition.
public delegate void PanelTransitionListener(UIPanelBase panel, QuibTransition transition);
