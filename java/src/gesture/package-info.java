/**
 * The native classes of the Wii Remotes and their loader.
 *
 * <p>{@link gesture.Handset} and {@link gesture.Handset2} drive the first and the second Wii
 * Remote through the native libraries {@code gesture_Handset} and {@code gesture_Handset2}:
 * static methods, each class to be called by one thread at a time. {@link gesture.NativeLibrary}
 * loads those libraries and {@code herdbridge} (see the overview for where it looks, the
 * properties {@code herd.library.dir}, {@code herd.extract.dir} and {@code herd.debug}, and
 * native access on Java 22 and later). {@link gesture.Version} tells the release.
 *
 * <p>New code is better served by {@link herd.input}, which keeps the threading rules inside.
 */
package gesture;
