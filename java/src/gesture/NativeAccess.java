package gesture;

import java.lang.reflect.Method;

/**
 * Whether the JVM granted native access to this library's code. Java 22 and later know the
 * notion (Module.isNativeAccessEnabled); since Java 24 loading a library without it prints a
 * warning, and a later release refuses. The classes are compiled for Java 8, so the module API
 * is reached by reflection.
 */
final class NativeAccess {
    private static boolean checked;

    private NativeAccess() {
    }

    /** Prints once, under herd.debug, how to grant native access when it was not granted. */
    static synchronized void reportIfDenied() {
        if (checked || !LoaderLog.enabled()) {
            return;
        }
        checked = true;
        Object module = moduleOf(NativeAccess.class);
        if (module == null || isEnabled(module) != Boolean.FALSE) {
            return;
        }
        String name = moduleName(module);
        LoaderLog.say("native access is not enabled for " + (name == null ? "the class path" : "module " + name)
                + ": this JVM warns when the libraries load, and a later Java release will refuse to load them."
                + " Start java with --enable-native-access=" + (name == null ? "ALL-UNNAMED" : name)
                + (name == null ? ", or put Enable-Native-Access: ALL-UNNAMED in an executable jar's manifest" : ""));
    }

    /** The class's module, or null before Java 9. */
    private static Object moduleOf(Class<?> type) {
        try {
            return Class.class.getMethod("getModule").invoke(type);
        } catch (ReflectiveOperationException beforeJava9) {
            return null;
        }
    }

    /** TRUE or FALSE, or null where the JVM has no such notion (before Java 22). */
    private static Boolean isEnabled(Object module) {
        try {
            Method check = module.getClass().getMethod("isNativeAccessEnabled");
            return (Boolean) check.invoke(module);
        } catch (ReflectiveOperationException beforeJava22) {
            return null;
        }
    }

    /** The module's name, or null for an unnamed module. */
    private static String moduleName(Object module) {
        try {
            return (String) module.getClass().getMethod("getName").invoke(module);
        } catch (ReflectiveOperationException unexpected) {
            return null;
        }
    }
}
