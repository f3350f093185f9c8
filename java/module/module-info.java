/**
 * Wii Remotes and every mouse separately: the API {@link herd.input} and the native classes
 * of {@link gesture}. On Linux the mouse classes read through the module's own native library;
 * on Windows they still need {@code herdpoint.jar} on the class path, which holds the class
 * {@code Herdpoint} of the unnamed package.
 */
module herd.input {
    exports herd.input;
    exports gesture;
}
