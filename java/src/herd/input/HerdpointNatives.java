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

    static {
        Class<?> natives;
        try {
            natives = Class.forName("Herdpoint", true, HerdpointNatives.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException("the class Herdpoint is not on the class path (herdpoint.jar)", e);
        }
        MethodHandles.Lookup lookup = MethodHandles.publicLookup();
        try {
            INIT = lookup.findStatic(natives, "Init", MethodType.methodType(int.class));
            QUIT = lookup.findStatic(natives, "Quit", MethodType.methodType(void.class));
            DEVICE_NAME = lookup.findStatic(natives, "DeviceName", MethodType.methodType(String.class, int.class));
            POLL_EVENT = lookup.findStatic(natives, "PollEvent", MethodType.methodType(boolean.class, Object.class));
        } catch (NoSuchMethodException | IllegalAccessException e) {
            throw new IllegalStateException("the class Herdpoint on the class path is not herdbridge's", e);
        }
    }

    private HerdpointNatives() {
    }

    static int init() {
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
