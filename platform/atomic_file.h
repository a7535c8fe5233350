// Writing a whole file so that a failure never leaves it half-written: the bytes go into a new
// file beside the target, which replaces the target only once it is complete and on disk.
#pragma once

#include <string>
#include <string_view>

namespace curvix {

// Writes `bytes` as the whole content of `path`. A symbolic link is followed and its target
// replaced; an existing file keeps its permission bits, a new one gets 0666 less the umask. A
// file the process may not write is refused, even where its folder would allow replacing it.
// A target that is not a regular file (a FIFO, a device, an open file named through /proc such as
// /dev/stdout) is written directly, never replaced.
// On failure yields false with `error` set to "PATH: what went wrong", and the target as it was.
bool writeFileAtomically(const char* path, std::string_view bytes, std::string& error);

// Whether writeFileAtomically could write `path` now, found without writing or creating anything:
// false with `error` as writeFileAtomically would set it. The write itself may still fail (a full
// disk, a change in between), so its result must be checked all the same.
bool checkFileWritable(const char* path, std::string& error);

}  // namespace curvix
