/** A module that tests with herd.input.testing from the module path, run by JarLayoutTest. */
module herd.input.testingprobe {
    requires herd.input.testing;
}
