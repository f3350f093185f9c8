import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.stream.Stream;

import javax.imageio.ImageIO;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The demo's whole run on the virtual devices, frame-timed so that it runs at full speed: what it
 * prints about every device and the picture it writes.
 */
class DemoTest {
    @TempDir
    Path tmp;

    @Test
    void showsEveryDeviceAndEventKindAndWritesThePicture() throws Exception {
        File png = tmp.resolve("pictures/demo.png").toFile();
        ByteArrayOutputStream captured = new ByteArrayOutputStream();

        int status = HerdDemo.run(new String[] {"--virtual", "--fast", "--png", png.getPath()},
                new PrintStream(captured, true, "UTF-8"), false);

        String output = captured.toString("UTF-8");
        assertEquals(0, status, output);
        assertTrue(output.contains("Wii Remote: open"), output);
        assertTrue(output.contains("mouse 0: Logitech USB Optical Mouse"), output);
        assertTrue(output.contains("mouse 1: Microsoft Wireless Mouse 1000"), output);
        assertTrue(!output.contains("mouse 2:"), "the keyboard is no mouse");
        for (String event : new String[] {
            "BUTTON mouse 0 left pressed", "BUTTON mouse 0 left released", "BUTTON mouse 0 fourth pressed",
            "WHEEL mouse 0 +1", "WHEEL mouse 0 -1", "BUTTON mouse 1 right pressed",
            "BUTTON mouse 1 middle released", "WHEEL mouse 1 -1"}) {
            assertTrue(output.contains(event), event + " in\n" + output);
        }
        assertEquals(1, occurrences(output, " s  UNPLUGGED mouse 1"), "reported once in\n" + output);
        assertTrue(output.contains("11 of 11 buttons seen pressed"), output);
        assertTrue(output.matches("(?s).*dots 1-4 in [1-9]\\d*, [1-9]\\d*, [1-9]\\d*, [1-9]\\d* samples.*"), output);
        assertTrue(output.matches("(?s).*nunchuk: in [1-9]\\d* samples, stick pushed in [1-9]\\d*, Z held in [1-9]\\d*.*"),
                output);
        assertTrue(output.contains("Picture: " + png.getAbsolutePath()), output);

        BufferedImage picture = ImageIO.read(png);
        assertEquals(DemoPicture.WIDTH, picture.getWidth());
        assertEquals(DemoPicture.HEIGHT, picture.getHeight());
        for (int panel = 0; panel < DemoPicture.PANELS; panel++) {
            assertTrue(colouredPixels(picture, panel) > 100, "panel " + panel + " shows data");
        }
    }

    static Stream<Arguments> badArguments() {
        return Stream.of(
                Arguments.of(new String[] {"--seconds", "x"}, "--seconds needs a number, not 'x'"),
                Arguments.of(new String[] {"--seconds"}, "--seconds needs a number"),
                Arguments.of(new String[] {"--seconds", "-1"}, "--seconds needs a number above 0, not '-1'"),
                Arguments.of(new String[] {"--seconds", "NaN"}, "--seconds needs a number above 0, not 'NaN'"),
                Arguments.of(new String[] {"--png"}, "--png needs a file name"),
                Arguments.of(new String[] {"--colour"}, "unknown argument '--colour'"));
    }

    @ParameterizedTest(name = "{1}")
    @MethodSource("badArguments")
    void badArgumentsGiveTheProblemAndTheUsage(String[] args, String problem) throws Exception {
        ByteArrayOutputStream captured = new ByteArrayOutputStream();

        int status = HerdDemo.run(args, new PrintStream(captured, true, "UTF-8"), false);

        assertEquals(HerdDemo.BAD_ARGUMENTS, status);
        assertEquals(problem + System.lineSeparator() + HerdDemo.USAGE + System.lineSeparator(),
                captured.toString("UTF-8"));
    }

    private static int occurrences(String text, String part) {
        int count = 0;
        for (int at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
            count++;
        }
        return count;
    }

    /** Pixels of a panel that are neither grey nor white: the drawn data. */
    private static int colouredPixels(BufferedImage picture, int panel) {
        int left = DemoPicture.MARGIN + panel * (DemoPicture.PANEL + DemoPicture.MARGIN);
        int count = 0;
        for (int y = DemoPicture.MARGIN; y < DemoPicture.MARGIN + DemoPicture.PANEL; y++) {
            for (int x = left; x < left + DemoPicture.PANEL; x++) {
                int rgb = picture.getRGB(x, y);
                int r = (rgb >> 16) & 0xFF;
                int g = (rgb >> 8) & 0xFF;
                int b = rgb & 0xFF;
                if (Math.max(r, Math.max(g, b)) - Math.min(r, Math.min(g, b)) > 40) {
                    count++;
                }
            }
        }
        return count;
    }
}
