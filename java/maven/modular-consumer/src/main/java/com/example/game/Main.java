package com.example.game;

import herd.input.MouseSession;
import herd.input.RemoteSlot;
import herd.input.WiiRemote;

import java.util.Optional;

/** A module that opens the first Wii Remote and the mice and says where it runs and what it found. */
public final class Main {
    private Main() {
    }

    public static void main(String[] args) {
        System.out.println("module " + Main.class.getModule().getName() + " with " + WiiRemote.class.getModule().getName());
        Optional<WiiRemote> remote = WiiRemote.open(RemoteSlot.FIRST);
        System.out.println("remote " + (remote.isPresent() ? "open" : "none"));
        remote.ifPresent(WiiRemote::close);
        Optional<MouseSession> mice = MouseSession.open();
        System.out.println("mice " + mice.map(session -> String.valueOf(session.mice().size())).orElse("none"));
        mice.ifPresent(MouseSession::close);
    }
}
