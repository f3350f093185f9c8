/**
 * Simulated Wii Remotes and mice for testing a program without hardware: {@link
 * herd.input.testing.VirtualWorld} plugs them in over the virtual-devices flavour of the
 * libraries, and the program reads them through {@code herd.input} as it reads real ones.
 */
package herd.input.testing;
