package herd.input;

import gesture.Handset2;

/** {@link HandsetNatives} over {@link Handset2}. */
final class SecondHandset implements HandsetNatives {
    @Override public boolean init() { return Handset2.init(); }
    @Override public boolean disconnect() { return Handset2.disconnect(); }
    @Override public float x() { return Handset2.x(); }
    @Override public float y() { return Handset2.y(); }
    @Override public float z() { return Handset2.z(); }
    @Override public float ir1x() { return Handset2.ir1x(); }
    @Override public float ir1y() { return Handset2.ir1y(); }
    @Override public int ir1s() { return Handset2.ir1s(); }
    @Override public float ir2x() { return Handset2.ir2x(); }
    @Override public float ir2y() { return Handset2.ir2y(); }
    @Override public int ir2s() { return Handset2.ir2s(); }
    @Override public boolean vibrate(boolean on) { return Handset2.vibrate(on); }

    @Override
    public int buttons() {
        return Button.A.bitIf(Handset2.a()) | Button.B.bitIf(Handset2.b())
                | Button.ONE.bitIf(Handset2.one()) | Button.TWO.bitIf(Handset2.two())
                | Button.PLUS.bitIf(Handset2.plus()) | Button.MINUS.bitIf(Handset2.minus())
                | Button.HOME.bitIf(Handset2.home()) | Button.UP.bitIf(Handset2.up())
                | Button.DOWN.bitIf(Handset2.down()) | Button.LEFT.bitIf(Handset2.left())
                | Button.RIGHT.bitIf(Handset2.right());
    }
}
