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
 * <p>The mice are read through Windows Raw Input, or on Linux through the event devices
 * ({@code /dev/input/event*}; only those the user may read, usually by membership of the
 * {@code input} group). The events of different mice come out in the order they happened.
 *
 * <p>At most 1023 events are queued; when more arrive before they are polled, events are
 * dropped without a signal: the oldest motion first, so that a button press or release, a
 * wheel step or an unplug is dropped only when nothing but such events is queued.
 *
 * <p>A wheel step is one event of +1 or -1. On Windows every wheel packet gives one step,
 * whatever its size, so a high-resolution wheel gives several steps per notch; on Linux each
 * reported notch gives one step.
 *
 * <p>On Windows, {@code Init} registers the process for mouse raw input, which replaces a
 * mouse registration the process already had (for example one of a game or input library in
 * the same JVM), and {@code Quit} removes the process's mouse registration, also for those
 * others.
 *
 * <p>Call {@code Quit} before the library can be unloaded (when the class loader that loaded
 * this class is collected). On Windows an unload without {@code Quit} cannot undo what
 * {@code Init} set up: the mouse registration stays aimed at the hidden window, whose
 * procedure is gone with the library, and the window and its class stay, so that every later
 * {@code Init} in the process returns 0. At the end of the process nothing needs undoing.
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
     * queued, the input the system has delivered meanwhile is collected first. Never waits for
     * input. An unplugged mouse is reported once, as {@link HerdpointEvent#DISCONNECT}: on
     * Windows a poll that finds no event checks one mouse, so with n mice an unplug is
     * reported within n such polls; on Linux it is reported when its device is next read.
     *
     * <p>The object may be of any class with the int fields {@code type}, {@code device},
     * {@code item}, {@code value}, {@code minval} and {@code maxval}, for example
     * {@link HerdpointEvent}. The six are looked up only when an event is there, and before it
     * is taken: with nothing queued, an object of any class gives false without an error; with
     * an event queued and a field missing, nothing is written, the event stays queued for the
     * next call, false is returned and a {@link NoSuchFieldError} is thrown when the method
     * returns.
     *
     * @param event the object to fill
     * @return true when an event was written into {@code event}; false when not initialised,
     *         when no event is queued, when {@code event} is null, or when a field is missing
     */
    public static native boolean PollEvent(Object event);
}
