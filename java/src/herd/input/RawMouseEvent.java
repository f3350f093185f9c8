package herd.input;

/**
 * The six int fields that {@code Herdpoint.PollEvent(Object)} writes; the native side finds
 * them by name and type, whatever the class.
 */
final class RawMouseEvent {
    int type;
    int device;
    int item;
    int value;
    int minval;
    int maxval;
}
