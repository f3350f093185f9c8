package herd.input;

import java.util.Locale;

/**
 * A Wii MotionPlus's reading, from the same report as the {@link RemoteState} that holds it:
 * the rates at which the remote turns, an immutable value. Each axis has a slow mode (finer,
 * up to about 440 degrees per second) and a fast one (up to about 2000); the flags tell which
 * one the gyroscope used.
 */
public final class MotionPlus {
    private final float yaw;
    private final float roll;
    private final float pitch;
    private final boolean yawSlow;
    private final boolean rollSlow;
    private final boolean pitchSlow;

    MotionPlus(float yaw, float roll, float pitch, boolean yawSlow, boolean rollSlow, boolean pitchSlow) {
        this.yaw = yaw;
        this.roll = roll;
        this.pitch = pitch;
        this.yawSlow = yawSlow;
        this.rollSlow = rollSlow;
        this.pitchSlow = pitchSlow;
    }

    /**
     * How fast the remote turns about its vertical axis.
     *
     * @return degrees per second; NaN before a report that carries it
     */
    public float yawRate() {
        return yaw;
    }

    /**
     * How fast the remote turns about its long axis.
     *
     * @return degrees per second; NaN before a report that carries it
     */
    public float rollRate() {
        return roll;
    }

    /**
     * How fast the remote turns about its side-to-side axis.
     *
     * @return degrees per second; NaN before a report that carries it
     */
    public float pitchRate() {
        return pitch;
    }

    /**
     * Whether the yaw rate was measured in the slow mode.
     *
     * @return true for slow
     */
    public boolean yawSlow() {
        return yawSlow;
    }

    /**
     * Whether the roll rate was measured in the slow mode.
     *
     * @return true for slow
     */
    public boolean rollSlow() {
        return rollSlow;
    }

    /**
     * Whether the pitch rate was measured in the slow mode.
     *
     * @return true for slow
     */
    public boolean pitchSlow() {
        return pitchSlow;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof MotionPlus)) {
            return false;
        }
        MotionPlus that = (MotionPlus) other;
        return Float.floatToIntBits(yaw) == Float.floatToIntBits(that.yaw)
                && Float.floatToIntBits(roll) == Float.floatToIntBits(that.roll)
                && Float.floatToIntBits(pitch) == Float.floatToIntBits(that.pitch)
                && yawSlow == that.yawSlow && rollSlow == that.rollSlow && pitchSlow == that.pitchSlow;
    }

    @Override
    public int hashCode() {
        return (Float.floatToIntBits(yaw) * 31 + Float.floatToIntBits(roll)) * 31 + Float.floatToIntBits(pitch);
    }

    /**
     * A description: the three rates.
     *
     * @return the description
     */
    @Override
    public String toString() {
        return String.format(Locale.ROOT, "motion plus yaw %+.1f%s, roll %+.1f%s, pitch %+.1f%s deg/s", yaw,
                yawSlow ? " slow" : "", roll, rollSlow ? " slow" : "", pitch, pitchSlow ? " slow" : "");
    }
}
