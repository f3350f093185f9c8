package herd.input;

/**
 * Which Wii Remote a {@link WiiRemote} drives: the first or the second one the system lists.
 */
public enum RemoteSlot {
    /** The first Wii Remote, through {@link gesture.Handset}. */
    FIRST(new FirstHandset()),
    /** The second Wii Remote, through {@link gesture.Handset2}. */
    SECOND(new SecondHandset());

    private final HandsetNatives natives;

    RemoteSlot(HandsetNatives natives) {
        this.natives = natives;
    }

    HandsetNatives natives() {
        return natives;
    }
}
