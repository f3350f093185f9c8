package herd.input.testing;

import gesture.NativeLibrary;

/**
 * The native methods of the virtual-devices control library that this package drives. The
 * library binds the same functions to {@code gesture.VirtualDevices}, so both act on the one
 * simulated world of the process.
 */
final class VirtualNatives {
    static {
        BundledVirtualLibraries.provideUnlessFound();
        NativeLibrary.load("herd_virtual");
    }

    private VirtualNatives() {
    }

    static native void reset();

    static native int addRemote(boolean withExtension);

    static native void unplugRemote(int remote);

    static native void setButtons(int remote, int buttons);

    static native void setAcceleration(int remote, int x, int y, int z);

    static native void setDot(int remote, int index, int x, int y, int size);

    static native void hideDot(int remote, int index);

    static native void plugExtension(int remote);

    static native void unplugExtension(int remote);

    static native void plugExtensionKind(int remote, int kind);

    static native void setNunchuk(int remote, int stickX, int stickY, int accelX, int accelY, int accelZ,
            int buttons);

    static native void setClassic(int remote, int leftX, int leftY, int rightX, int rightY, int leftTrigger,
            int rightTrigger, int buttons);

    static native void plugMotionPlus(int remote);

    static native void unplugMotionPlus(int remote);

    static native void setMotionPlus(int remote, int yaw, int roll, int pitch, boolean slowYaw, boolean slowRoll,
            boolean slowPitch);

    static native boolean motionPlusActive(int remote);

    static native void setBattery(int remote, int level, boolean low);

    static native void setSilent(int remote, boolean silent);

    static native boolean rumbling(int remote);

    static native void holdHidInput(boolean held);

    static native int addMouse(String description);

    static native int plugMouse(String name, int vendorId, int productId, String path, String serial,
            boolean readable);

    static native void unplugMouse(int mouse);

    static native void sendMousePacket(int mouse, int dx, int dy, int wheel, int horizontalWheel, int buttons);
}
