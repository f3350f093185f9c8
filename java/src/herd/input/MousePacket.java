package herd.input;

import java.util.ArrayList;
import java.util.Collection;
import java.util.Collections;
import java.util.List;
import java.util.Objects;

/**
 * One packet of one mouse, an immutable value: everything the mouse reported at once (both
 * axes of its motion, its buttons, both wheels), or its removal. {@link #toEvents()} gives the
 * same as one {@link MouseEvent} per axis, button and wheel step.
 */
public final class MousePacket {
    private static final int BUTTON_COUNT = 5;

    /** Kinds of packet beside input, kept in the flags above the native ones. */
    private static final int UNPLUGGED = 1 << 16;
    /** A mark for the listeners that the mouse appeared; never handed out. */
    private static final int ADDITION = 1 << 17;
    /** A mark for the listeners that the session lost or regained the capture; never handed out. */
    private static final int CAPTURE_LOST = 1 << 18;
    private static final int CAPTURE_HELD = 1 << 19;
    private static final int INPUT_FLAGS = NativeMice.FLAG_ABSOLUTE_X | NativeMice.FLAG_ABSOLUTE_Y
            | NativeMice.FLAG_AFTER_LOSS | NativeMice.FLAG_VIRTUAL_DESKTOP;
    /** The mouse of the capture marks, which belong to no mouse. */
    private static final Mouse NO_MOUSE = new Mouse(-1, "");

    private final Mouse mouse;
    private final long nanoTime;
    private final int dx;
    private final int dy;
    private final int wheel;
    private final int horizontalWheel;
    private final int buttons;
    private final int changedButtons;
    private final int absoluteX;
    private final int absoluteY;
    /** The NativeMice.FLAG_* bits and the kind bits above. */
    private final int flags;

    private MousePacket(Mouse mouse, long nanoTime, int dx, int dy, int wheel, int horizontalWheel, int buttons,
            int changedButtons, int flags, int absoluteX, int absoluteY) {
        this.mouse = Objects.requireNonNull(mouse, "mouse");
        this.nanoTime = nanoTime;
        this.dx = dx;
        this.dy = dy;
        this.wheel = wheel;
        this.horizontalWheel = horizontalWheel;
        this.buttons = buttons;
        this.changedButtons = changedButtons;
        this.flags = flags;
        this.absoluteX = absoluteX;
        this.absoluteY = absoluteY;
    }

    /**
     * A packet of relative motion, buttons and wheels.
     *
     * @param mouse the mouse it came from
     * @param nanoTime when the mouse sent it, on the clock of {@link System#nanoTime()}
     * @param dx the motion along X
     * @param dy the motion along Y
     * @param wheel wheel steps, positive away from the user
     * @param horizontalWheel horizontal wheel steps, positive to the right
     * @param buttons bit n set: button n (0 left, 1 right, 2 middle, 3, 4) held after it
     * @param changedButtons bit n set: button n changed in it
     * @return the packet
     */
    public static MousePacket relative(Mouse mouse, long nanoTime, int dx, int dy, int wheel, int horizontalWheel,
            int buttons, int changedButtons) {
        return new MousePacket(mouse, nanoTime, dx, dy, wheel, horizontalWheel, buttons, changedButtons, 0, 0, 0);
    }

    static MousePacket of(Mouse mouse, long nanoTime, int dx, int dy, int wheel, int horizontalWheel, int buttons,
            int changed, int flags, int absoluteX, int absoluteY) {
        return new MousePacket(mouse, nanoTime, dx, dy, wheel, horizontalWheel, buttons, changed, flags & INPUT_FLAGS,
                absoluteX, absoluteY);
    }

    static MousePacket unplugged(Mouse mouse, long nanoTime) {
        return new MousePacket(mouse, nanoTime, 0, 0, 0, 0, 0, 0, UNPLUGGED, 0, 0);
    }

    static MousePacket additionMark(Mouse mouse, long nanoTime) {
        return new MousePacket(mouse, nanoTime, 0, 0, 0, 0, 0, 0, ADDITION, 0, 0);
    }

    static MousePacket captureMark(boolean held, long nanoTime) {
        return new MousePacket(NO_MOUSE, nanoTime, 0, 0, 0, 0, 0, 0, held ? CAPTURE_HELD : CAPTURE_LOST, 0, 0);
    }

    boolean additionMark() {
        return has(ADDITION);
    }

    /** True for a capture mark: the listeners are told, nobody else. */
    boolean captureMark() {
        return (flags & (CAPTURE_LOST | CAPTURE_HELD)) != 0;
    }

    /** For a capture mark: whether the session holds the capture again. */
    boolean captureHeld() {
        return has(CAPTURE_HELD);
    }

    private boolean has(int flag) {
        return (flags & flag) != 0;
    }

    /**
     * The mouse it came from.
     *
     * @return the mouse
     */
    public Mouse mouse() {
        return mouse;
    }

    /**
     * When the mouse sent it, on the clock of {@link System#nanoTime()}: the system's time
     * stamp where it gives one (Linux), else when the session collected it.
     *
     * @return the time in nanoseconds
     */
    public long nanoTime() {
        return nanoTime;
    }

    /**
     * The relative motion along X.
     *
     * @return the distance, 0 when it did not move along X
     */
    public int dx() {
        return dx;
    }

    /**
     * The relative motion along Y, positive downwards.
     *
     * @return the distance, 0 when it did not move along Y
     */
    public int dy() {
        return dy;
    }

    /**
     * The wheel's steps.
     *
     * @return positive away from the user, negative towards; 0 when it did not turn
     */
    public int wheel() {
        return wheel;
    }

    /**
     * The horizontal wheel's steps (a tilting wheel or a second wheel).
     *
     * @return positive to the right; 0 when it did not turn
     */
    public int horizontalWheel() {
        return horizontalWheel;
    }

    /**
     * Whether a button is held after this packet.
     *
     * @param button 0 left, 1 right, 2 middle, 3 and 4 the side buttons
     * @return true when held
     */
    public boolean held(int button) {
        return button >= 0 && button < BUTTON_COUNT && (buttons >> button & 1) != 0;
    }

    /**
     * Whether a button was pressed or released in this packet.
     *
     * @param button 0 left, 1 right, 2 middle, 3 and 4 the side buttons
     * @return true when it changed
     */
    public boolean changed(int button) {
        return button >= 0 && button < BUTTON_COUNT && (changedButtons >> button & 1) != 0;
    }

    /**
     * The buttons held after this packet.
     *
     * @return bit n set when button n is held
     */
    public int buttons() {
        return buttons;
    }

    /**
     * The buttons that changed in this packet.
     *
     * @return bit n set when button n was pressed or released
     */
    public int changedButtons() {
        return changedButtons;
    }

    /**
     * Whether the packet holds an absolute position along X (tablets, touch screens, virtual
     * machines' pointers).
     *
     * @return true when {@link #absoluteX()} is a position
     */
    public boolean hasAbsoluteX() {
        return has(NativeMice.FLAG_ABSOLUTE_X);
    }

    /**
     * Whether the packet holds an absolute position along Y.
     *
     * @return true when {@link #absoluteY()} is a position
     */
    public boolean hasAbsoluteY() {
        return has(NativeMice.FLAG_ABSOLUTE_Y);
    }

    /**
     * The absolute position along X, within {@link Mouse#minimumX()} and {@link Mouse#maximumX()}.
     *
     * @return the position; 0 unless {@link #hasAbsoluteX()}
     */
    public int absoluteX() {
        return absoluteX;
    }

    /**
     * The absolute position along Y, within {@link Mouse#minimumY()} and {@link Mouse#maximumY()}.
     *
     * @return the position; 0 unless {@link #hasAbsoluteY()}
     */
    public int absoluteY() {
        return absoluteY;
    }

    /**
     * Whether this packet tells that the mouse went away; it then carries nothing else.
     *
     * @return true for the mouse's last packet
     */
    public boolean unplugged() {
        return has(UNPLUGGED);
    }

    /**
     * Whether the system dropped input of this mouse just before this packet (its own queue
     * overflowed). The buttons are right again from this packet on.
     *
     * @return true after a loss
     */
    public boolean afterLoss() {
        return has(NativeMice.FLAG_AFTER_LOSS);
    }

    /**
     * Whether the absolute position spans the whole virtual desktop, all monitors together,
     * rather than the primary monitor (Windows: {@code MOUSE_VIRTUAL_DESKTOP}, as a pen
     * tablet or a virtual machine's pointer mapped to every screen sends it). Both span
     * {@link Mouse#minimumX()} to {@link Mouse#maximumX()}; the desktop's own size is the
     * program's to know.
     *
     * @return true for an absolute packet over the virtual desktop; false otherwise, and
     *         always on Linux
     */
    public boolean virtualDesktop() {
        return has(NativeMice.FLAG_VIRTUAL_DESKTOP);
    }

    /** True for a packet of relative motion only, which another packet of its mouse may absorb. */
    boolean motionOnly() {
        return takesMotion() && changedButtons == 0 && wheel == 0 && horizontalWheel == 0;
    }

    /** True when relative motion may be added to this packet. */
    boolean takesMotion() {
        return (flags & ~(NativeMice.FLAG_AFTER_LOSS)) == 0;
    }

    /** True for what a full queue gives up only when nothing else is left: a removal, a capture mark. */
    boolean keptLongest() {
        return unplugged() || captureMark();
    }

    /** This packet with the relative motion of an older one of its mouse added. */
    MousePacket withMotionOf(MousePacket older) {
        return new MousePacket(mouse, nanoTime, dx + older.dx, dy + older.dy, wheel, horizontalWheel, buttons,
                changedButtons, flags | (older.flags & NativeMice.FLAG_AFTER_LOSS), absoluteX, absoluteY);
    }

    /**
     * The packet as one event per axis, button and wheel step, in that order: relative or
     * absolute X, then Y, the changed buttons from left to fifth, the wheel's steps, the
     * horizontal wheel's steps; an unplugged mouse's packet gives one
     * {@link MouseEventType#UNPLUGGED}.
     *
     * @return the events, oldest first; empty when the packet carries nothing
     */
    public List<MouseEvent> toEvents() {
        if (unplugged()) {
            return Collections.singletonList(event(MouseEventType.UNPLUGGED, 0, 0));
        }
        List<MouseEvent> events = new ArrayList<>(4);
        addEventsTo(events);
        return events;
    }

    /** Adds the events of {@link #toEvents()} to the collection, without a list of their own. */
    void addEventsTo(Collection<? super MouseEvent> events) {
        if (unplugged()) {
            events.add(event(MouseEventType.UNPLUGGED, 0, 0));
            return;
        }
        if (hasAbsoluteX()) {
            events.add(absolute(MouseEvent.AXIS_X, absoluteX, mouse.minimumX(), mouse.maximumX()));
        } else if (dx != 0) {
            events.add(event(MouseEventType.RELATIVE_MOTION, MouseEvent.AXIS_X, dx));
        }
        if (hasAbsoluteY()) {
            events.add(absolute(MouseEvent.AXIS_Y, absoluteY, mouse.minimumY(), mouse.maximumY()));
        } else if (dy != 0) {
            events.add(event(MouseEventType.RELATIVE_MOTION, MouseEvent.AXIS_Y, dy));
        }
        for (int button = 0; button < BUTTON_COUNT; button++) {
            if (changed(button)) {
                events.add(event(MouseEventType.BUTTON, button, held(button) ? 1 : 0));
            }
        }
        addSteps(events, MouseEventType.WHEEL, wheel);
        addSteps(events, MouseEventType.HORIZONTAL_WHEEL, horizontalWheel);
    }

    private void addSteps(Collection<? super MouseEvent> events, MouseEventType type, int steps) {
        for (int i = 0; i < Math.abs(steps); i++) {
            events.add(event(type, 0, steps > 0 ? 1 : -1));
        }
    }

    private MouseEvent event(MouseEventType type, int item, int value) {
        return new MouseEvent(type, mouse, item, value, 0, 0, nanoTime);
    }

    private MouseEvent absolute(int axis, int value, int minimum, int maximum) {
        return new MouseEvent(MouseEventType.ABSOLUTE_MOTION, mouse, axis, value, minimum, maximum, nanoTime);
    }

    /**
     * A one-line description, for example {@code "mouse 1 dx=+5 dy=-2 buttons=left"}.
     *
     * @return the description
     */
    @Override
    public String toString() {
        StringBuilder text = new StringBuilder("mouse ").append(mouse.index());
        if (unplugged()) {
            return text.append(" unplugged").toString();
        }
        if (dx != 0 || dy != 0) {
            text.append(" dx=").append(signed(dx)).append(" dy=").append(signed(dy));
        }
        if (hasAbsoluteX() || hasAbsoluteY()) {
            text.append(" at=").append(absoluteX).append(',').append(absoluteY);
            if (virtualDesktop()) {
                text.append(" desktop");
            }
        }
        if (wheel != 0) {
            text.append(" wheel=").append(signed(wheel));
        }
        if (horizontalWheel != 0) {
            text.append(" hwheel=").append(signed(horizontalWheel));
        }
        text.append(" buttons=").append(Integer.toBinaryString(buttons));
        if (changedButtons != 0) {
            text.append(" changed=").append(Integer.toBinaryString(changedButtons));
        }
        return text.toString();
    }

    private static String signed(int value) {
        return value > 0 ? "+" + value : Integer.toString(value);
    }
}
