package herd.input.testingprobe;

import herd.input.Button;
import herd.input.MousePacket;
import herd.input.MouseSession;
import herd.input.RemoteSlot;
import herd.input.RemoteState;
import herd.input.WiiRemote;
import herd.input.testing.VirtualMouse;
import herd.input.testing.VirtualRemote;
import herd.input.testing.VirtualWorld;

import java.util.Optional;
import java.util.concurrent.TimeUnit;

/**
 * Run by JarLayoutTest as a named module beside herd-input.jar and herd-input-testing.jar on
 * the module path, with no patched module: plugs a virtual remote and mouse, presses a button,
 * moves the mouse, and prints what the API saw.
 */
public final class TestingProbe {
    private TestingProbe() {
    }

    public static void main(String[] args) throws InterruptedException {
        System.out.println("module " + VirtualWorld.class.getModule().getName());
        VirtualWorld.reset();
        VirtualRemote virtualRemote = VirtualWorld.plugRemote();
        VirtualMouse virtualMouse = VirtualWorld.plugMouse("Test Mouse");
        try (WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).get()) {
            virtualRemote.press(Button.A);
            RemoteState state = remote.state();
            for (int i = 0; i < 1000 && !state.pressed(Button.A); i++) {
                state = remote.awaitChange(state, 20, TimeUnit.MILLISECONDS);
            }
            System.out.println("remote " + state.pressedButtons());
        }
        try (MouseSession session = MouseSession.open().get()) {
            System.out.println("mice " + session.mice());
            virtualMouse.move(4, -1);
            Optional<MousePacket> packet = session.pollPacket(20, TimeUnit.SECONDS);
            System.out.println("moved " + packet.map(p -> p.dx() + " " + p.dy()).orElse("none"));
        }
    }
}
