module com.example.game {
    requires herd.input;
    // Only for VirtualCheck, run with --add-modules herd.input.testing; the game itself runs
    // without it.
    requires static herd.input.testing;
}
