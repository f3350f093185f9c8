package com.example.game;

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
 * What a test of the game does with herd.input.testing: plugs a virtual remote and mouse,
 * presses a button, moves the mouse, and says what herd.input saw.
 */
public final class VirtualCheck {
    private VirtualCheck() {
    }

    public static void main(String[] args) throws InterruptedException {
        VirtualWorld.reset();
        VirtualRemote pad = VirtualWorld.plugRemote();
        VirtualMouse mouse = VirtualWorld.plugMouse("Test Mouse");
        try (WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).orElseThrow()) {
            pad.press(Button.A);
            RemoteState state = remote.state();
            for (int i = 0; i < 1000 && !state.pressed(Button.A); i++) {
                state = remote.awaitChange(state, 20, TimeUnit.MILLISECONDS);
            }
            System.out.println("virtual remote " + state.pressedButtons());
        }
        try (MouseSession session = MouseSession.open().orElseThrow()) {
            System.out.println("virtual mice " + session.mice());
            mouse.move(4, -1);
            Optional<MousePacket> packet = session.pollPacket(20, TimeUnit.SECONDS);
            System.out.println("virtual mouse moved " + packet.map(p -> p.dx() + " " + p.dy()).orElse("nothing"));
        }
    }
}
