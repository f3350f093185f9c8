/**
 * Wii Remotes and every mouse separately, for Java code in any package or module.
 *
 * <p>{@link herd.input.WiiRemote} reads a Wii Remote on a thread of its own and hands out
 * immutable {@link herd.input.RemoteState} readings without ever blocking;
 * {@link herd.input.MouseSession} collects the events of every mouse, each tagged with its
 * {@link herd.input.Mouse}, for polling, waiting or listening. Both are built on the native
 * classes {@link gesture.Handset}, {@link gesture.Handset2} and {@code Herdpoint}, keep their
 * threading rules inside, and may be used from any thread.
 *
 * <p>Misuse throws: opening what is open already, or using a closed object, throws
 * {@link java.lang.IllegalStateException}. A missing device is a plain result: an empty
 * {@link java.util.Optional}.
 */
package herd.input;
