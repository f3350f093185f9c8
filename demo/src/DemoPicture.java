import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.Path2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.List;
import java.util.Map;

import javax.imageio.ImageIO;

/**
 * The demo's picture: the four infrared dots' trails as the camera sees them, the acceleration
 * over time, each mouse's path and the Nunchuk stick's trail, side by side.
 */
final class DemoPicture {
    static final int PANEL = 400;
    static final int MARGIN = 30;
    static final int PANELS = 4;
    static final int WIDTH = PANELS * PANEL + (PANELS + 1) * MARGIN;
    static final int HEIGHT = PANEL + 2 * MARGIN;

    private static final Color[] AXIS_COLOURS = {new Color(0xD62728), new Color(0x2CA02C), new Color(0x1F77B4)};
    private static final Color[] DOT_COLOURS = {
        new Color(0xD62728), new Color(0x1F77B4), new Color(0x2CA02C), new Color(0xFF7F0E)};
    private static final Color[] MOUSE_COLOURS = {
        new Color(0x1F77B4), new Color(0xFF7F0E), new Color(0x9467BD), new Color(0x8C564B), new Color(0xE377C2)};

    private DemoPicture() {
    }

    static BufferedImage draw(DemoRecording recording, double durationSeconds) {
        BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setColor(Color.WHITE);
        g.fillRect(0, 0, WIDTH, HEIGHT);
        drawDots(g, recording.remote, MARGIN, MARGIN);
        drawAcceleration(g, recording.remote, durationSeconds, 2 * MARGIN + PANEL, MARGIN);
        drawMice(g, recording, 3 * MARGIN + 2 * PANEL, MARGIN);
        drawStick(g, recording.remote, 4 * MARGIN + 3 * PANEL, MARGIN);
        g.setClip(null);
        g.dispose();
        return image;
    }

    static void write(BufferedImage image, File file) throws IOException {
        File parent = file.getAbsoluteFile().getParentFile();
        if (parent != null && !parent.isDirectory() && !parent.mkdirs()) {
            throw new IOException("cannot create " + parent);
        }
        if (!ImageIO.write(image, "png", file)) {
            throw new IOException("no PNG writer");
        }
    }

    private static void frame(Graphics2D g, int left, int top, String title) {
        g.setClip(null);
        g.setColor(new Color(0xF4F4F4));
        g.fillRect(left, top, PANEL, PANEL);
        g.setColor(Color.GRAY);
        g.drawRect(left, top, PANEL, PANEL);
        label(g, title, left, top - 8);
        g.setClip(left, top, PANEL + 1, PANEL + 1);
    }

    /** Text needs fonts; a machine without any still gets the drawing. */
    private static void label(Graphics2D g, String text, int x, int y) {
        try {
            g.setColor(Color.BLACK);
            g.setFont(new Font(Font.SANS_SERIF, Font.PLAIN, 13));
            g.drawString(text, x, y);
        } catch (RuntimeException | Error noFonts) {
            // The picture stays without labels.
        }
    }

    private static void drawDots(Graphics2D g, List<DemoRecording.RemoteSample> samples, int left, int top) {
        frame(g, left, top, "IR dots 1-4 (camera view)");
        // The camera's 1024 x 768 field; positions come as x / 1024 and y / 768.
        int fieldHeight = PANEL * 768 / 1024;
        int fieldTop = top + (PANEL - fieldHeight) / 2;
        g.setColor(Color.WHITE);
        g.fillRect(left, fieldTop, PANEL, fieldHeight);
        for (DemoRecording.RemoteSample sample : samples) {
            for (int i = 0; i < DemoRecording.RemoteSample.DOTS; i++) {
                if (sample.dotSeen(i)) {
                    dot(g, sample.dotX[i], sample.dotY[i], sample.dotSize[i], DOT_COLOURS[i], left, fieldTop,
                            fieldHeight);
                }
            }
        }
    }

    private static void dot(Graphics2D g, float x, float y, int size, Color colour, int left, int top, int height) {
        int radius = 1 + Math.max(0, Math.min(size, 15)) / 4;
        int px = left + Math.round(x * PANEL);
        int py = top + Math.round(y * height);
        g.setColor(colour);
        g.fillOval(px - radius, py - radius, 2 * radius, 2 * radius);
    }

    private static void drawAcceleration(Graphics2D g, List<DemoRecording.RemoteSample> samples, double duration,
            int left, int top) {
        frame(g, left, top, "acceleration (g) over time: x red, y green, z blue");
        double range = 3.0;
        int middle = top + PANEL / 2;
        g.setColor(Color.LIGHT_GRAY);
        g.drawLine(left, middle, left + PANEL, middle);
        for (int axis = 0; axis < 3; axis++) {
            Path2D.Double line = new Path2D.Double();
            boolean started = false;
            for (DemoRecording.RemoteSample sample : samples) {
                float value = axis == 0 ? sample.x : axis == 1 ? sample.y : sample.z;
                if (Float.isNaN(value) || Float.isInfinite(value)) {
                    continue;
                }
                double clamped = Math.max(-range, Math.min(range, value));
                double px = left + PANEL * Math.min(1.0, sample.seconds / duration);
                double py = middle - clamped / range * (PANEL / 2.0);
                if (started) {
                    line.lineTo(px, py);
                } else {
                    line.moveTo(px, py);
                    started = true;
                }
            }
            g.setColor(AXIS_COLOURS[axis]);
            g.setStroke(new BasicStroke(1.5f));
            g.draw(line);
        }
    }

    private static void drawMice(Graphics2D g, DemoRecording recording, int left, int top) {
        frame(g, left, top, "mouse paths (relative motion summed)");
        int minX = 0, maxX = 1, minY = 0, maxY = 1;
        for (DemoRecording.Mouse mouse : recording.mice.values()) {
            for (int[] point : mouse.path) {
                minX = Math.min(minX, point[0]);
                maxX = Math.max(maxX, point[0]);
                minY = Math.min(minY, point[1]);
                maxY = Math.max(maxY, point[1]);
            }
        }
        double scale = (PANEL - 20.0) / Math.max(maxX - minX, maxY - minY);
        int colour = 0;
        for (DemoRecording.Mouse mouse : recording.mice.values()) {
            Path2D.Double line = new Path2D.Double();
            for (int i = 0; i < mouse.path.size(); i++) {
                double px = left + 10 + (mouse.path.get(i)[0] - minX) * scale;
                double py = top + 10 + (mouse.path.get(i)[1] - minY) * scale;
                if (i == 0) {
                    line.moveTo(px, py);
                } else {
                    line.lineTo(px, py);
                }
            }
            g.setColor(MOUSE_COLOURS[colour++ % MOUSE_COLOURS.length]);
            g.setStroke(new BasicStroke(2f));
            g.draw(line);
        }

        // The legend, below the panel.
        g.setClip(null);
        colour = 0;
        int legendLeft = left;
        for (Map.Entry<Integer, DemoRecording.Mouse> entry : recording.mice.entrySet()) {
            DemoRecording.Mouse mouse = entry.getValue();
            g.setColor(MOUSE_COLOURS[colour++ % MOUSE_COLOURS.length]);
            g.fillRect(legendLeft, top + PANEL + 8, 10, 10);
            label(g, "mouse " + entry.getKey() + (mouse.unplugged ? " (unplugged)" : ""), legendLeft + 14,
                    top + PANEL + 18);
            legendLeft += PANEL / 3;
        }
    }

    private static void drawStick(Graphics2D g, List<DemoRecording.RemoteSample> samples, int left, int top) {
        frame(g, left, top, "Nunchuk stick (Z held: thick)");
        int middle = PANEL / 2;
        g.setColor(Color.LIGHT_GRAY);
        g.drawLine(left, top + middle, left + PANEL, top + middle);
        g.drawLine(left + middle, top, left + middle, top + PANEL);
        g.setColor(new Color(0x9467BD));
        for (DemoRecording.RemoteSample sample : samples) {
            if (!sample.nunchuk || Float.isNaN(sample.stickX) || Float.isNaN(sample.stickY)) {
                continue;
            }
            int radius = sample.zButton ? 4 : 2;
            int px = left + middle + Math.round(sample.stickX * (middle - 10));
            int py = top + middle - Math.round(sample.stickY * (middle - 10));
            g.fillOval(px - radius, py - radius, 2 * radius, 2 * radius);
        }
    }
}
