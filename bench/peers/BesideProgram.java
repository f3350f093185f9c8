import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;

/**
 * A program of the bench that runs beside a run in a process of its own: it prints "ready"
 * once it is set up, goes on until its standard input ends, then prints one line of results.
 */
final class BesideProgram {
    private final Process process;
    private final BufferedReader replies;

    private BesideProgram(Process process) {
        this.process = process;
        this.replies = new BufferedReader(new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
    }

    /** Starts the command and waits for its "ready"; what fails says what the program is. */
    static BesideProgram start(String what, String... command) throws IOException {
        BesideProgram program = new BesideProgram(new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT).start());
        if (!"ready".equals(program.replies.readLine())) {
            program.process.destroy();
            throw new IllegalStateException(what + " did not start");
        }
        return program;
    }

    /**
     * Ends its input and gives its line of results, trimmed. (A program whose run failed ends
     * when this JVM does, which closes its input.)
     */
    String finish(String what) throws IOException, InterruptedException {
        process.getOutputStream().close();
        String results = replies.readLine();
        process.waitFor();
        if (results == null) {
            throw new IllegalStateException(what + " gave no results");
        }
        return results.trim();
    }
}
