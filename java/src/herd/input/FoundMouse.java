package herd.input;

/** What a source tells of a mouse it found. */
final class FoundMouse {
    String name = "";
    String path = "";
    String serial = "";
    int bus;
    int vendorId;
    int productId;
    int minimumX;
    int maximumX;
    int minimumY;
    int maximumY;
    int heldButtons;
}
