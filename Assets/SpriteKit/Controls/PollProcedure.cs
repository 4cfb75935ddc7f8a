// The UI manager's poller of the frame, chosen by the input mode.
public delegate void PollProcedure();
