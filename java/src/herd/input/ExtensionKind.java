package herd.input;

/**
 * What is plugged into a Wii Remote's extension port, as {@link RemoteState#extension()}
 * tells it.
 */
public enum ExtensionKind {
    /** Nothing. */
    NONE,
    /** A Nunchuk: {@link RemoteState#nunchuk()}. */
    NUNCHUK,
    /** A Classic Controller: {@link RemoteState#classicController()}. */
    CLASSIC_CONTROLLER,
    /** A Classic Controller Pro: {@link RemoteState#classicController()}, with its Pro flag. */
    CLASSIC_CONTROLLER_PRO,
    /** A Wii MotionPlus with nothing in its own port: {@link RemoteState#motionPlus()}. */
    MOTION_PLUS,
    /** A Wii MotionPlus passing a Nunchuk's data through: both are in the state. */
    MOTION_PLUS_NUNCHUK,
    /** A Wii MotionPlus passing a Classic Controller's data through: both are in the state. */
    MOTION_PLUS_CLASSIC_CONTROLLER,
    /** Something this library does not decode (a guitar, a drum set, a balance board...). */
    UNKNOWN,
    /** Something just plugged in that the remote is still identifying. */
    PENDING;

    /** The kind of the record's extension code; {@link #UNKNOWN} for a code it does not know. */
    static ExtensionKind ofCode(int code) {
        switch (code) {
            case NativeRemotes.EXTENSION_NONE: return NONE;
            case NativeRemotes.EXTENSION_NUNCHUK: return NUNCHUK;
            case NativeRemotes.EXTENSION_CLASSIC: return CLASSIC_CONTROLLER;
            case NativeRemotes.EXTENSION_CLASSIC_PRO: return CLASSIC_CONTROLLER_PRO;
            case NativeRemotes.EXTENSION_MOTION_PLUS: return MOTION_PLUS;
            case NativeRemotes.EXTENSION_MOTION_PLUS_NUNCHUK: return MOTION_PLUS_NUNCHUK;
            case NativeRemotes.EXTENSION_MOTION_PLUS_CLASSIC: return MOTION_PLUS_CLASSIC_CONTROLLER;
            case NativeRemotes.EXTENSION_PENDING: return PENDING;
            default: return UNKNOWN;
        }
    }

    /** Whether a Nunchuk's data reaches the remote, directly or through a MotionPlus. */
    boolean carriesNunchuk() {
        return this == NUNCHUK || this == MOTION_PLUS_NUNCHUK;
    }

    /** Whether a Classic Controller's data reaches the remote, directly or through a MotionPlus. */
    boolean carriesClassicController() {
        return this == CLASSIC_CONTROLLER || this == CLASSIC_CONTROLLER_PRO || this == MOTION_PLUS_CLASSIC_CONTROLLER;
    }

    /** Whether a MotionPlus is plugged in. */
    boolean carriesMotionPlus() {
        return this == MOTION_PLUS || this == MOTION_PLUS_NUNCHUK || this == MOTION_PLUS_CLASSIC_CONTROLLER;
    }
}
