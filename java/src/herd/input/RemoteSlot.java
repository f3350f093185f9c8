package herd.input;

/**
 * The first or the second Wii Remote the system lists, for {@link WiiRemote#open(RemoteSlot)};
 * {@link WiiRemote#list()} gives every remote.
 */
public enum RemoteSlot {
    /** The first Wii Remote; through {@link gesture.Handset} where {@code herdinput} serves no remotes. */
    FIRST(new FirstHandset()),
    /** The second Wii Remote; through {@link gesture.Handset2} where {@code herdinput} serves no remotes. */
    SECOND(new SecondHandset());

    private final HandsetNatives natives;

    RemoteSlot(HandsetNatives natives) {
        this.natives = natives;
    }

    HandsetNatives natives() {
        return natives;
    }
}
