import gesture.NativeLibrary;

/**
 * Every mouse reported separately, through the native library {@code herdbridge}: one stream
 * of events, each tagged with the index of the mouse it came from.
 *
 * <p>Call {@link #Init()} once, {@link #DeviceName(int)} for each index below its result,
 * {@link #PollEvent(Object)} repeatedly, and {@link #Quit()} at the end. {@code Init},
 * {@code PollEvent} and {@code Quit} must be called on one and the same thread: on Windows
 * the mouse input is delivered to a hidden window owned by the thread that called
 * {@code Init}, and only that thread's {@code PollEvent} collects it.
 *
 * <p>No method throws or logs of its own; failure shows only as -1, 0, null or false.
 */
public final class Herdpoint {
    static {
        NativeLibrary.load("herdbridge");
    }

    private Herdpoint() {
    }

    /**
     * Lists the mice and starts capturing their input. Blocks only for the device listing.
     *
     * @return the number of mice found (each gets an index from 0); 0 when there is no usable
     *         mouse or capture could not be set up (then nothing is held, and {@code Init} may
     *         be called again); -1 when already initialised, in which case nothing changes
     */
    public static native int Init();

    /**
     * Stops capturing and forgets the mice; queued events are dropped. Does nothing when not
     * initialised. Never blocks. A later {@link #Init()} starts afresh.
     */
    public static native void Quit();

    /**
     * The name of one mouse, as the system describes it; an unplugged mouse keeps its index
     * and name until {@link #Quit()}. Never blocks.
     *
     * @param index a device index, 0 to the count {@link #Init()} returned minus 1
     * @return the name, a new string on every call; null when not initialised or when the
     *         index is negative or not below the device count
     */
    public static native String DeviceName(int index);

    /**
     * Takes the oldest queued event, if any, and writes it into the given object. When none is
     * queued, the input the system has delivered meanwhile is collected first; when there is
     * still none, one mouse is checked for having been unplugged. Never waits for input.
     *
     * <p>The object may be of any class with the int fields {@code type}, {@code device},
     * {@code item}, {@code value}, {@code minval} and {@code maxval}, for example
     * {@link HerdpointEvent}. The fields are written in that order; when one is missing the
     * fields before it have been written, the event is lost, false is returned and a
     * {@link NoSuchFieldError} is thrown when the method returns.
     *
     * @param event the object to fill
     * @return true when an event was written into {@code event}; false when not initialised,
     *         when no event is queued, when {@code event} is null, or when a field is missing
     */
    public static native boolean PollEvent(Object event);
}
