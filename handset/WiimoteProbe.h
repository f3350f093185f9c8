// Whether an open HID device that matches a Wii Remote's identifiers is a remote that answers:
// a DolphinBar lists four such devices whether a remote is in a slot or not (a write to an
// empty slot fails), and Bluetooth stacks list remembered remotes that are switched off (a
// write may be accepted, and nothing ever answers). Every search for remotes asks this of
// each match and counts only those that answer.
#ifndef HANDSET_WIIMOTEPROBE_H
#define HANDSET_WIIMOTEPROBE_H

#include <cstdint>

#include "HidDevice.h"

// How long the probe waits for any input report before it gives up on the device. A round
// trip to a remote takes a few milliseconds, but the first report on a HID stack that has
// just started may take longer: under Wine, on a fresh server, the 32-bit DLL's first answer
// came after more than 200 ms. Only a device that takes the request and never answers (a
// remote switched off) costs the whole wait; a failed write costs none.
constexpr std::uint32_t wiimoteProbeWaitMs = 1000;
// Other input reports the probe passes over while it waits for the answer: a remote that
// another program has streaming sends one every 10 ms or faster, and its answer follows
// within a few of them. A remote that sends this many is on and connected, answer or not
// (a queue that overflowed while this thread was held up drops the answer with the rest).
constexpr int wiimoteProbeReportLimit = 32;

// Sends a status request (0x15) and reads until its answer (0x20) comes. False when the write
// fails (no read is made then), or when the device falls silent, no report coming within
// wiimoteProbeWaitMs, before the answer or wiimoteProbeReportLimit other reports came. As
// every status report does, the answer also reaches every other reader of the remote, and
// stops its data reports.
bool wiimoteAnswers(HidDevice& device);

#endif
