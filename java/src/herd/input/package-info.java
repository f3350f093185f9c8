/**
 * Wii Remotes and every mouse separately, for Java code in any package or module.
 *
 * <p>{@link herd.input.WiiRemote} reads a Wii Remote on a thread of its own and hands out
 * immutable {@link herd.input.RemoteState} readings (buttons, acceleration, four infrared dots,
 * the Nunchuk, Classic Controller or MotionPlus, battery) without ever blocking;
 * {@link herd.input.RemoteWatcher} tells of remotes that arrive and leave;
 * {@link herd.input.MouseSession} collects the packets of every mouse, each tagged with its
 * {@link herd.input.Mouse}, for polling, waiting or listening. Both read through the library
 * {@code herdinput}; where it cannot load, remotes fall back to the native classes
 * {@link gesture.Handset} and {@link gesture.Handset2} and mice on Windows to the class
 * {@code Herdpoint}. Every class keeps its threading rules inside and may be used from any
 * thread.
 *
 * <p>Misuse throws: opening what is open already, or using a closed object, throws
 * {@link java.lang.IllegalStateException}. A missing device is a plain result: an empty
 * {@link java.util.Optional}.
 */
package herd.input;
