package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;

/**
 * A JVM whose herd.library.dir holds no herdinput: every MouseSession.open() ends as the first
 * did, never with NoClassDefFoundError from a class whose initialisation failed before.
 */
class MissingMiceLibraryTest {
    @Test
    void everyOpenFailsAsTheFirstDid() {
        UnsatisfiedLinkError first = assertThrows(UnsatisfiedLinkError.class, MouseSession::open);
        for (int attempt = 2; attempt <= 3; attempt++) {
            UnsatisfiedLinkError again = assertThrows(UnsatisfiedLinkError.class, MouseSession::open,
                    "open number " + attempt);
            assertEquals(first.getMessage(), again.getMessage());
        }
    }

    @Test
    void theSessionSlotIsFreeAfterAFailedOpen() {
        assertThrows(UnsatisfiedLinkError.class, MouseSession::open);
        // Not "a mouse session is open already".
        assertThrows(UnsatisfiedLinkError.class, () -> MouseSession.open(new MouseSession.Options()));
    }
}
