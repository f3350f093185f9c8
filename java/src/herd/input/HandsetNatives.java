package herd.input;

/**
 * The native methods of {@link gesture.Handset} or {@link gesture.Handset2}, so that one
 * {@link WiiRemote} serves either. The classes load their library on first use only.
 */
interface HandsetNatives {
    boolean init();

    boolean disconnect();

    float x();

    float y();

    float z();

    float ir1x();

    float ir1y();

    int ir1s();

    float ir2x();

    float ir2y();

    int ir2s();

    boolean vibrate(boolean on);

    /** The pressed buttons of the last decoded report, as {@link Button#bit()}s. */
    int buttons();
}
