package herd.input;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.locks.Condition;
import java.util.function.BooleanSupplier;

/** The waiting and failure reporting that the reader threads of this package share. */
final class Threads {
    private Threads() {
    }

    /** Waits until the thread has ended; an interrupt meanwhile is kept for the caller. */
    static void joinUninterruptibly(Thread thread) {
        boolean interrupted = false;
        while (thread.isAlive()) {
            try {
                thread.join();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * Waits until the thread has ended or the time has passed; an interrupt meanwhile is kept
     * for the caller.
     */
    static void joinUninterruptibly(Thread thread, long millis) {
        long deadline = System.nanoTime() + java.util.concurrent.TimeUnit.MILLISECONDS.toNanos(millis);
        boolean interrupted = false;
        for (long left = millis; thread.isAlive() && left > 0;
                left = java.util.concurrent.TimeUnit.NANOSECONDS.toMillis(deadline - System.nanoTime())) {
            try {
                thread.join(left);
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * Waits on a condition, whose lock the caller holds, while the test holds, at most the time
     * given (forever when negative).
     *
     * @return false when the time ran out first
     */
    static boolean awaitWhile(Condition condition, BooleanSupplier waiting, long timeoutNanos)
            throws InterruptedException {
        long left = timeoutNanos;
        while (waiting.getAsBoolean()) {
            if (timeoutNanos < 0) {
                condition.await();
            } else if (left <= 0) {
                return false;
            } else {
                left = condition.awaitNanos(left);
            }
        }
        return true;
    }

    /** Waits until the latch is open; an interrupt meanwhile is kept for the caller. */
    static void awaitUninterruptibly(CountDownLatch latch) {
        boolean interrupted = false;
        while (latch.getCount() > 0) {
            try {
                latch.await();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * Runs one call of a listener; what it throws goes to {@link #reportListenerFailure}, so that
     * the next call runs.
     */
    static void callListener(Runnable delivery) {
        try {
            delivery.run();
        } catch (RuntimeException | Error failure) {
            reportListenerFailure(failure);
        }
    }

    /**
     * Hands a listener's exception to the thread's uncaught-exception handler (by default it
     * prints the trace), so that the thread goes on reading.
     */
    static void reportListenerFailure(Throwable failure) {
        Thread current = Thread.currentThread();
        current.getUncaughtExceptionHandler().uncaughtException(current, failure);
    }
}
