import gesture.Handset;
import gesture.Handset2;

/** The 24 methods of gesture.Handset or gesture.Handset2, so a test can run against either. */
interface HandsetCalls {
    HandsetCalls FIRST = new HandsetCalls() {
        public boolean init() { return Handset.init(); }
        public boolean connect() { return Handset.connect(); }
        public boolean disconnect() { return Handset.disconnect(); }
        public float x() { return Handset.x(); }
        public float y() { return Handset.y(); }
        public float z() { return Handset.z(); }
        public boolean a() { return Handset.a(); }
        public boolean b() { return Handset.b(); }
        public boolean up() { return Handset.up(); }
        public boolean down() { return Handset.down(); }
        public boolean left() { return Handset.left(); }
        public boolean right() { return Handset.right(); }
        public boolean one() { return Handset.one(); }
        public boolean two() { return Handset.two(); }
        public boolean minus() { return Handset.minus(); }
        public boolean plus() { return Handset.plus(); }
        public boolean home() { return Handset.home(); }
        public boolean vibrate(boolean on) { return Handset.vibrate(on); }
        public float ir1x() { return Handset.ir1x(); }
        public float ir1y() { return Handset.ir1y(); }
        public int ir1s() { return Handset.ir1s(); }
        public float ir2x() { return Handset.ir2x(); }
        public float ir2y() { return Handset.ir2y(); }
        public int ir2s() { return Handset.ir2s(); }
        @Override public String toString() { return "Handset"; }
    };

    HandsetCalls SECOND = new HandsetCalls() {
        public boolean init() { return Handset2.init(); }
        public boolean connect() { return Handset2.connect(); }
        public boolean disconnect() { return Handset2.disconnect(); }
        public float x() { return Handset2.x(); }
        public float y() { return Handset2.y(); }
        public float z() { return Handset2.z(); }
        public boolean a() { return Handset2.a(); }
        public boolean b() { return Handset2.b(); }
        public boolean up() { return Handset2.up(); }
        public boolean down() { return Handset2.down(); }
        public boolean left() { return Handset2.left(); }
        public boolean right() { return Handset2.right(); }
        public boolean one() { return Handset2.one(); }
        public boolean two() { return Handset2.two(); }
        public boolean minus() { return Handset2.minus(); }
        public boolean plus() { return Handset2.plus(); }
        public boolean home() { return Handset2.home(); }
        public boolean vibrate(boolean on) { return Handset2.vibrate(on); }
        public float ir1x() { return Handset2.ir1x(); }
        public float ir1y() { return Handset2.ir1y(); }
        public int ir1s() { return Handset2.ir1s(); }
        public float ir2x() { return Handset2.ir2x(); }
        public float ir2y() { return Handset2.ir2y(); }
        public int ir2s() { return Handset2.ir2s(); }
        @Override public String toString() { return "Handset2"; }
    };

    boolean init();
    boolean connect();
    boolean disconnect();
    float x();
    float y();
    float z();
    boolean a();
    boolean b();
    boolean up();
    boolean down();
    boolean left();
    boolean right();
    boolean one();
    boolean two();
    boolean minus();
    boolean plus();
    boolean home();
    boolean vibrate(boolean on);
    float ir1x();
    float ir1y();
    int ir1s();
    float ir2x();
    float ir2y();
    int ir2s();

    /**
     * Polls until the answers a remote queued during init (one acknowledgement per memory
     * write) have been read, so that the next poll reads a data report.
     */
    default void settle() {
        for (int i = 0; i < 10; i++) {
            ir1x();
        }
    }

    /** The eleven button getters in the order A, B, 1, 2, plus, minus, home, up, down, left, right. */
    default boolean[] buttons() {
        return new boolean[] {a(), b(), one(), two(), plus(), minus(), home(), up(), down(), left(), right()};
    }
}
