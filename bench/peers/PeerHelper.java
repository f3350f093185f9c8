import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;

/**
 * The device helper (peer_devices) as a child process of a Java reader: commands go to its
 * standard input, one reply line each comes back. A started command's reply is awaited by a
 * thread of its own while the reader goes on reading its device.
 */
final class PeerHelper {
    private final Process process;
    private final Writer commands;
    private final BufferedReader replies;
    private volatile boolean done;
    private volatile String reply;
    private Thread waiter;

    PeerHelper(String program) throws IOException {
        process = new ProcessBuilder(program).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        commands = new OutputStreamWriter(process.getOutputStream(), StandardCharsets.UTF_8);
        replies = new BufferedReader(new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
        if (!"ready".equals(replies.readLine())) {
            throw new IOException("the device helper did not make its devices");
        }
    }

    void start(String command) throws IOException {
        done = false;
        commands.write(command + "\n");
        commands.flush();
        waiter = new Thread(() -> {
            try {
                reply = replies.readLine();
            } catch (IOException e) {
                reply = null;
            }
            done = true;
        });
        waiter.start();
    }

    boolean done() {
        return done;
    }

    String finish() throws InterruptedException {
        waiter.join();
        return reply;
    }

    /** Sends a command and waits for its reply. */
    String command(String command) throws IOException, InterruptedException {
        start(command);
        return finish();
    }

    void quit() throws IOException, InterruptedException {
        commands.write("quit\n");
        commands.flush();
        process.waitFor();
    }
}
