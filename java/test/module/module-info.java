/** A module that uses herd.input from the module path, run by JarLayoutTest. */
module herd.input.probe {
    requires herd.input;
}
