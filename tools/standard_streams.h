// The standard streams of curvix-calc and curvix-render. Output that is lost is a failure of the
// run, so every write to standard output and its last flush are checked; a stream that was
// closed when the program started stays unusable rather than passing its number to a file.
#pragma once

#include <cstddef>

namespace curvix {

// A closed standard stream (0, 1 or 2) is held by a descriptor that can be neither read nor
// written, so that no file the program opens later gets its number, and output meant for the
// stream never lands in that file; reading or writing it fails as on the closed stream (EBADF).
// Called first thing, before anything else opens a file.
void holdClosedStandardStreams();

// Writes all the bytes to standard output's buffer; false with errno set when they did not go.
bool writeStandardOutput(const void* data, std::size_t size);

// Sends out what standard output still holds; false with errno set when anything written to it
// was lost, now or earlier.
bool flushStandardOutput();

}  // namespace curvix
