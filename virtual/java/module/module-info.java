/**
 * Simulated Wii Remotes and mice for the tests of programs that use {@code herd.input}: the
 * package {@link herd.input.testing}. It runs over the virtual-devices flavour of the native
 * libraries, which {@code herd.input} loads when {@code java.library.path} or
 * {@code herd.library.dir} names their directory.
 */
module herd.input.testing {
    requires transitive herd.input;
    exports herd.input.testing;
}
