/** The floors of the JVM benchmarks, in the benchmark-only library herd_bench_floor. */
final class BenchFloor {
    private BenchFloor() {
    }

    /** Same signature as the boolean handset getters; does nothing. */
    static native boolean emptyBoolean();

    /** Same signature as the float handset getters; does nothing. */
    static native float emptyFloat();

    /** Same signature as the int handset getters; does nothing. */
    static native int emptyInt();

    /** GetObjectClass, six GetFieldID and six SetIntField on the event, as PollEvent must. */
    static native boolean fillEvent(Object event);

    /** Stops the simulators from logging every call, which millions of calls would fill. */
    static native void quietSimulators();
}
