import gesture.VirtualDevices;

/**
 * Run by JarLayoutTest with herd-input.jar alone on the class path, as programs written
 * before the API use it: Herdpoint comes from herdpoint.jar, which the jar's manifest names.
 */
public final class ClassPathProbe {
    private ClassPathProbe() {
    }

    public static void main(String[] args) {
        VirtualDevices.reset();
        VirtualDevices.addMouse("first");
        System.out.println("mice " + Herdpoint.Init() + " " + Herdpoint.DeviceName(0));
        Herdpoint.Quit();
        VirtualDevices.addRemote(false);
        System.out.println("remote " + gesture.Handset.init());
        gesture.Handset.disconnect();
    }
}
