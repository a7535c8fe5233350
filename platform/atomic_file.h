// Writing a whole file so that a failure never leaves it half-written: the bytes go into a new
// file beside the target, which replaces the target only once it is complete and on disk.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` as the whole content of `path`. A symbolic link is followed and its target
// replaced; an existing file keeps its permission bits, a new one gets 0666 less the umask.
// A target that is not a regular file (a FIFO, a device) is written directly, never replaced.
// On failure yields false with `error` set to "PATH: what went wrong", and the target as it was.
bool writeFileAtomically(const char* path, std::string_view bytes, std::string& error);
