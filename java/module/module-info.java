/**
 * Wii Remotes and every mouse separately: the API {@link herd.input} and the native classes
 * of {@link gesture}. The mouse classes also need {@code herdpoint.jar} on the class path,
 * which holds the class {@code Herdpoint} of the unnamed package.
 */
module herd.input {
    exports herd.input;
    exports gesture;
}
