/**
 * What became of one virtual mouse's events: sent by the device helper, read from the kernel
 * by the pointer library (the witness's count), delivered to Java; the kernel's markers of
 * an overflowed buffer and the events of the frames they cut, which a reader discards before
 * it reads the buttons back; and the button presses whose release never came. Buttons are
 * also counted apart: after an overflow the library reports a button from the state it reads
 * back, not from the events, so only motion and wheel events balance exactly.
 */
final class MouseTally {
    private static final int RECENT = 12;

    private final java.util.ArrayDeque<String> recent = new java.util.ArrayDeque<>();
    long sent;
    long buttonsSent;
    long lastBurst;
    boolean unreadAtUnplug;
    long read;
    long buttonsRead;
    long dropMarks;
    long afterDrop;
    long afterDropButtons;
    long delivered;
    long buttonsDelivered;
    long disconnects;
    long pressesWithoutRelease;
    long releasesWithoutPress;
    long heldAtUnplug;
    private int pressed;  // bit per button item, as Java sees them

    void button(int item, boolean down) {
        int bit = 1 << item;
        if (down) {
            pressed |= bit;
        } else if ((pressed & bit) == 0) {
            releasesWithoutPress++;
        } else {
            pressed &= ~bit;
        }
    }

    /** Keeps what happened last to this mouse (the helper's steps, Java's button events). */
    void remember(String what) {
        if (recent.size() == RECENT) {
            recent.removeFirst();
        }
        recent.addLast(what);
    }

    /** The mouse is no longer read (Quit): a button still down lost its release. */
    void closed(String name) {
        lostReleases(name, "at Quit");
    }

    /** The mouse was unplugged: the helper never unplugs one with a button down. */
    void unplugged(String name) {
        disconnects++;
        heldAtUnplug += Integer.bitCount(pressed);
        lostReleases(name, "at its unplug");
    }

    private void lostReleases(String name, String when) {
        if (pressed != 0) {
            System.out.println("  press without release: " + name + ", buttons 0x" + Integer.toHexString(pressed)
                    + " down " + when + "; last: " + lastSteps());
        }
        pressesWithoutRelease += Integer.bitCount(pressed);
        pressed = 0;
    }

    /** What happened last to this mouse, oldest first. */
    String lastSteps() {
        return String.join(", ", recent);
    }

    long kernelLoss() {
        return sent - read;
    }

    /** Motion and wheel events the library read and neither discarded after an overflow nor delivered. */
    long ringLoss() {
        return (read - buttonsRead) - (afterDrop - afterDropButtons) - (delivered - buttonsDelivered);
    }

    /** Why the kernel lost what it lost, or null when nothing explains it. */
    String kernelLossCause() {
        long loss = kernelLoss();
        if (loss == 0) {
            return "-";
        }
        if (loss < 0) {
            return null;
        }
        boolean overflow = dropMarks > 0;
        boolean unplug = unreadAtUnplug && loss <= lastBurst + (overflow ? loss : 0);
        if (overflow && unreadAtUnplug) {
            return "overflow+unplug";
        }
        if (overflow) {
            return "overflow";
        }
        return unplug ? "unplug" : null;
    }
}
