import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;

import javax.imageio.ImageIO;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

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
            "BUTTON device=0 left pressed", "BUTTON device=0 left released", "BUTTON device=0 fourth pressed",
            "SCROLL device=0 wheel +1", "SCROLL device=0 wheel -1", "BUTTON device=1 right pressed",
            "BUTTON device=1 middle released", "SCROLL device=1 wheel -1"}) {
            assertTrue(output.contains(event), event + " in\n" + output);
        }
        assertEquals(1, occurrences(output, " s  DISCONNECT device=1"), "reported once in\n" + output);
        assertTrue(output.contains("11 of 11 buttons seen pressed"), output);
        assertTrue(output.contains("Picture: " + png.getAbsolutePath()), output);

        BufferedImage picture = ImageIO.read(png);
        assertEquals(DemoPicture.WIDTH, picture.getWidth());
        assertEquals(DemoPicture.HEIGHT, picture.getHeight());
        for (int panel = 0; panel < 3; panel++) {
            assertTrue(colouredPixels(picture, panel) > 100, "panel " + panel + " shows data");
        }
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
