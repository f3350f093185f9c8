package herd.input.probe;

import gesture.VirtualDevices;

import herd.input.Button;
import herd.input.MouseEvent;
import herd.input.MouseSession;
import herd.input.WiiRemote;
import herd.input.RemoteSlot;
import herd.input.RemoteState;

import java.util.Optional;
import java.util.concurrent.TimeUnit;

/**
 * Run by JarLayoutTest as a named module with herd-input.jar on the module path. With the
 * argument "virtual" it drives a virtual remote and mouse and prints what the API saw; with
 * "bundled" it only opens the remote through the natives that the jar carries; with
 * "without-herdpoint" it opens a mouse session with nothing but the module jar and itself.
 */
public final class ModuleProbe {
    private ModuleProbe() {
    }

    public static void main(String[] args) throws InterruptedException {
        System.out.println("module " + WiiRemote.class.getModule().getName());
        if (args[0].equals("bundled")) {
            System.out.println("remote " + WiiRemote.open(RemoteSlot.FIRST).isPresent());
            return;
        }
        if (args[0].equals("without-herdpoint")) {
            try (MouseSession session = MouseSession.open(new MouseSession.Options().evenWithoutMice()).get()) {
                System.out.println("mice open with " + session.mice().size() + " mice");
            }
            return;
        }
        VirtualDevices.reset();
        VirtualDevices.addRemote(false);
        VirtualDevices.addMouse("Souris optique \u00e9");
        try (WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).get()) {
            VirtualDevices.setButtons(0, VirtualDevices.BUTTON_A);
            RemoteState state = remote.state();
            for (int i = 0; i < 1000 && !state.pressed(Button.A); i++) {
                state = remote.awaitChange(state, 20, TimeUnit.MILLISECONDS);
            }
            System.out.println("remote " + state.pressedButtons());
        }
        try (MouseSession session = MouseSession.open().get()) {
            System.out.println("mice " + session.mice());
            VirtualDevices.moveMouse(0, 4, 0);
            Optional<MouseEvent> event = session.poll(20, TimeUnit.SECONDS);
            System.out.println("event " + event.map(MouseEvent::toString).orElse("none"));
        }
    }
}
