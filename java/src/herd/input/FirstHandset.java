package herd.input;

import gesture.Handset;

/** {@link HandsetNatives} over {@link Handset}. */
final class FirstHandset implements HandsetNatives {
    @Override public boolean init() { return Handset.init(); }
    @Override public boolean disconnect() { return Handset.disconnect(); }
    @Override public float x() { return Handset.x(); }
    @Override public float y() { return Handset.y(); }
    @Override public float z() { return Handset.z(); }
    @Override public float ir1x() { return Handset.ir1x(); }
    @Override public float ir1y() { return Handset.ir1y(); }
    @Override public int ir1s() { return Handset.ir1s(); }
    @Override public float ir2x() { return Handset.ir2x(); }
    @Override public float ir2y() { return Handset.ir2y(); }
    @Override public int ir2s() { return Handset.ir2s(); }
    @Override public boolean vibrate(boolean on) { return Handset.vibrate(on); }

    @Override
    public int buttons() {
        return Button.A.bitIf(Handset.a()) | Button.B.bitIf(Handset.b())
                | Button.ONE.bitIf(Handset.one()) | Button.TWO.bitIf(Handset.two())
                | Button.PLUS.bitIf(Handset.plus()) | Button.MINUS.bitIf(Handset.minus())
                | Button.HOME.bitIf(Handset.home()) | Button.UP.bitIf(Handset.up())
                | Button.DOWN.bitIf(Handset.down()) | Button.LEFT.bitIf(Handset.left())
                | Button.RIGHT.bitIf(Handset.right());
    }
}
