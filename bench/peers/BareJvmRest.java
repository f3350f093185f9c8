/**
 * A JVM that loads no library and reads nothing, at rest: what its own threads cost, the base
 * the sessions at rest are compared with.
 */
public final class BareJvmRest {
    private BareJvmRest() {
    }

    /**
     * Prints the rest.bare RUN line.
     *
     * @param args REST_SECONDS
     * @throws InterruptedException when interrupted
     */
    public static void main(String[] args) throws InterruptedException {
        PeerRun.printRest("rest.bare", null, Integer.parseInt(args[0]) * 1000L, 1000);
    }
}
