import java.lang.reflect.Method;
import java.util.Map;
import java.util.Random;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * One handset class driven on a thread of its own for the whole soak: sessions of init, a
 * random number of polls of every getter (and rumble now and then) and disconnect, over and
 * over. A session counts as verified when a poll saw the two buttons of a remote the device
 * helper has plugged; which remote tells which product the session reached.
 */
final class HandsetSessions implements Runnable {
    private static final String[] FLOAT_GETTERS = {"x", "y", "z", "ir1x", "ir1y", "ir2x", "ir2y"};
    private static final String[] INT_GETTERS = {"ir1s", "ir2s"};
    // The button getters in the order of the bits the device helper announces (WiiButton).
    private static final String[] BUTTONS = {"two", "one", "b", "a", "minus", null, null, "home",
        "left", "right", "down", "up", "plus"};

    private final String className;
    private final Map<String, Method> methods = new ConcurrentHashMap<>();
    private final CallTimes times;
    private final Map<Integer, String> productOfButtons;
    private final Random random;
    private volatile boolean running = true;

    final AtomicInteger sessions = new AtomicInteger();
    final AtomicInteger failedInits = new AtomicInteger();
    final AtomicInteger recovered = new AtomicInteger();
    final Map<String, AtomicInteger> verifiedByProduct = new ConcurrentHashMap<>();
    final AtomicInteger unverified = new AtomicInteger();
    final AtomicInteger falseDisconnects = new AtomicInteger();

    HandsetSessions(String className, CallTimes times, Map<Integer, String> productOfButtons, long seed)
            throws ReflectiveOperationException {
        this.className = className;
        this.times = times;
        this.productOfButtons = productOfButtons;
        this.random = new Random(seed);
        Class<?> handset = Class.forName(className);
        for (Method method : handset.getMethods()) {
            methods.put(method.getName(), method);
        }
    }

    void stop() {
        running = false;
    }

    private Object call(String name, Object... arguments) {
        Method method = methods.get(name);
        long start = System.nanoTime();
        try {
            return method.invoke(null, arguments);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(className + "." + name, e);
        } finally {
            times.record(className.substring(className.lastIndexOf('.') + 1) + "." + name, start);
        }
    }

    private int buttons() {
        int pressed = 0;
        for (int bit = 0; bit < BUTTONS.length; bit++) {
            if (BUTTONS[bit] != null && (Boolean) call(BUTTONS[bit])) {
                pressed |= 1 << bit;
            }
        }
        return pressed;
    }

    @Override
    public void run() {
        boolean troubleSinceSession = false;
        while (running) {
            if (!(Boolean) call(random.nextInt(4) == 0 ? "connect" : "init")) {
                failedInits.incrementAndGet();
                troubleSinceSession = true;
                pause(20 + random.nextInt(200));
                continue;
            }
            sessions.incrementAndGet();
            if (troubleSinceSession) {
                recovered.incrementAndGet();
            }
            troubleSinceSession = false;
            String product = null;
            for (int polls = 20 + random.nextInt(300); polls > 0 && running; polls--) {
                for (String getter : FLOAT_GETTERS) {
                    call(getter);
                }
                for (String getter : INT_GETTERS) {
                    call(getter);
                }
                String seen = productOfButtons.get(buttons());
                if (seen != null) {
                    product = seen;
                }
                if (random.nextInt(40) == 0) {
                    call("vibrate", random.nextBoolean());
                }
            }
            if (product != null) {
                verifiedByProduct.computeIfAbsent(product, p -> new AtomicInteger()).incrementAndGet();
            } else {
                unverified.incrementAndGet();
                troubleSinceSession = true;
            }
            if (!(Boolean) call("disconnect")) {
                falseDisconnects.incrementAndGet();
            }
        }
        // A failed init may leave its device open until the next init or a disconnect.
        call("disconnect");
    }

    private static void pause(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    String figures() {
        return String.format("  %-18s sessions opened %d (verified %s, no remote's buttons seen %d), failed inits %d,"
                + " recovered %d, disconnect false %d%n", className, sessions.get(), verifiedByProduct,
                unverified.get(), failedInits.get(), recovered.get(), falseDisconnects.get());
    }
}
