package com.example.consumer;

import herd.input.MouseSession;
import herd.input.RemoteSlot;
import herd.input.WiiRemote;

import java.util.Optional;

/**
 * Opens the first Wii Remote and the mice through the API, with the natives the jar carries,
 * and says what it found. On a machine without devices both are absent.
 */
public final class Main {
    private Main() {
    }

    public static void main(String[] args) {
        System.out.println("herd input " + gesture.Version.number());
        try {
            Class.forName("Herdpoint");
            System.out.println("Herdpoint on the class path");
        } catch (ClassNotFoundException missing) {
            System.out.println("Herdpoint missing");
        }
        Optional<WiiRemote> remote = WiiRemote.open(RemoteSlot.FIRST);
        System.out.println("remote " + (remote.isPresent() ? "open" : "none"));
        remote.ifPresent(WiiRemote::close);
        Optional<MouseSession> mice = MouseSession.open();
        System.out.println("mice " + mice.map(session -> String.valueOf(session.mice().size())).orElse("none"));
        mice.ifPresent(MouseSession::close);
    }
}
