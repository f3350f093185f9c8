module com.example.game {
    requires herd.input;
}
