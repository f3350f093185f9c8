package herd.input;

import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;

/**
 * The native methods of the class {@code Herdpoint}, which lives in the unnamed package (the
 * library's export names fix that) and so cannot be named from here: found through the class
 * path by reflection, once, on first use.
 */
final class HerdpointNatives {
    private static final MethodHandle INIT;
    private static final MethodHandle QUIT;
    private static final MethodHandle DEVICE_NAME;
    private static final MethodHandle POLL_EVENT;
    /** Why the class cannot be used, or null when it can. */
    private static final String UNAVAILABLE;

    static {
        MethodHandle[] found = new MethodHandle[4];
        String unavailable = null;
        try {
            // Initialised on the first call only, which loads the native library.
            Class<?> natives = Class.forName("Herdpoint", false, HerdpointNatives.class.getClassLoader());
            MethodHandles.Lookup lookup = MethodHandles.publicLookup();
            found[0] = lookup.findStatic(natives, "Init", MethodType.methodType(int.class));
            found[1] = lookup.findStatic(natives, "Quit", MethodType.methodType(void.class));
            found[2] = lookup.findStatic(natives, "DeviceName", MethodType.methodType(String.class, int.class));
            found[3] = lookup.findStatic(natives, "PollEvent", MethodType.methodType(boolean.class, Object.class));
        } catch (ClassNotFoundException e) {
            unavailable = "the class Herdpoint is not on the class path: add herdpoint.jar to it";
        } catch (NoSuchMethodException | IllegalAccessException e) {
            unavailable = "the class Herdpoint on the class path is not herdbridge's: " + e;
        }
        INIT = found[0];
        QUIT = found[1];
        DEVICE_NAME = found[2];
        POLL_EVENT = found[3];
        UNAVAILABLE = unavailable;
    }

    private HerdpointNatives() {
    }

    /**
     * Calls {@code Herdpoint.Init()}.
     *
     * @throws IllegalStateException when the class cannot be found or is not the right one
     */
    static int init() {
        if (UNAVAILABLE != null) {
            throw new IllegalStateException(UNAVAILABLE);
        }
        try {
            return (int) INIT.invokeExact();
        } catch (Throwable e) {
            throw rethrown(e);
        }
    }

    static void quit() {
        try {
            QUIT.invokeExact();
        } catch (Throwable e) {
            throw rethrown(e);
        }
    }

    static String deviceName(int index) {
        try {
            return (String) DEVICE_NAME.invokeExact(index);
        } catch (Throwable e) {
            throw rethrown(e);
        }
    }

    static boolean pollEvent(RawMouseEvent event) {
        try {
            return (boolean) POLL_EVENT.invokeExact((Object) event);
        } catch (Throwable e) {
            throw rethrown(e);
        }
    }

    /** The natives throw nothing checked; errors and runtime exceptions pass unchanged. */
    private static RuntimeException rethrown(Throwable e) {
        if (e instanceof RuntimeException) {
            return (RuntimeException) e;
        }
        if (e instanceof Error) {
            throw (Error) e;
        }
        return new IllegalStateException(e);
    }
}
