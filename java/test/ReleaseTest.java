import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.jar.Attributes;
import java.util.jar.JarFile;

import org.junit.jupiter.api.Test;

/**
 * The release's metadata as users see it: both jars name the build's version, title and vendor
 * in their manifests and carry the licence and notice; gesture.Version gives the same version.
 */
class ReleaseTest {
    private static final String VERSION = System.getProperty("herd.version");

    @Test
    void versionClassGivesTheBuildsVersion() {
        assertEquals(VERSION, gesture.Version.number());
        assertTrue(VERSION.matches("[0-9]+\\.[0-9]+\\.[0-9]+"), VERSION);
        assertEquals("Herd input", gesture.Version.title());
    }

    @Test
    void eachJarCarriesTheVersionTheLicenceAndTheNotice() throws IOException {
        byte[] licence = Files.readAllBytes(Paths.get(System.getProperty("herd.licence")));
        for (String property : new String[] {"herd.jar", "herd.herdpointJar"}) {
            Path path = Paths.get(System.getProperty(property));
            try (JarFile jar = new JarFile(path.toFile())) {
                Attributes main = jar.getManifest().getMainAttributes();
                assertEquals(VERSION, main.getValue("Implementation-Version"), path.toString());
                assertEquals(gesture.Version.title(), main.getValue("Implementation-Title"), path.toString());
                assertEquals(gesture.Version.vendor(), main.getValue("Implementation-Vendor"), path.toString());
                assertEquals(new String(licence, StandardCharsets.UTF_8), text(jar, "META-INF/LICENSE"), path.toString());
                assertTrue(text(jar, "META-INF/NOTICE").contains("Apache License, Version 2.0"), path.toString());
            }
        }
    }

    private static String text(JarFile jar, String name) throws IOException {
        assertNotNull(jar.getEntry(name), name + " in " + jar.getName());
        try (InputStream in = jar.getInputStream(jar.getEntry(name))) {
            return new String(in.readAllBytes(), StandardCharsets.UTF_8);
        }
    }
}
