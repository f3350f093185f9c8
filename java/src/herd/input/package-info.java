/**
 * Wii Remotes and every mouse separately, for Java code in any package or module.
 *
 * <p>{@link herd.input.WiiRemote} reads a Wii Remote on a thread of its own and hands out
 * immutable {@link herd.input.RemoteState} readings without ever blocking;
 * {@link herd.input.MouseSession} collects the packets of every mouse, each tagged with its
 * {@link herd.input.Mouse}, for polling, waiting or listening. The remotes are read through
 * the native classes {@link gesture.Handset} and {@link gesture.Handset2}; the mice through
 * the library {@code herdinput} on Linux and the class {@code Herdpoint} on Windows. Both keep
 * their threading rules inside and may be used from any thread.
 *
 * <p>Misuse throws: opening what is open already, or using a closed object, throws
 * {@link java.lang.IllegalStateException}. A missing device is a plain result: an empty
 * {@link java.util.Optional}.
 */
package herd.input;
