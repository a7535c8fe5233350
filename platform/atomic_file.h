// Writing a whole file so that a failure never leaves it half-written: the bytes go into a new
// file beside the target, which replaces the target only once it is complete and on disk.
#pragma once

#include <string>
#include <string_view>

namespace curvix {

// Where the new content waits until it is complete. A file without a name (O_TMPFILE) leaves
// nothing behind whatever ends the program, SIGKILL and a crash included. Where the file system
// has no such files, a hidden file with a name of its own beside the target serves instead,
// ".NAME.XXXXXXXX~", which only SIGKILL or a crash can leave behind. Tests ask for it outright.
enum class TemporaryFile { UnnamedWherePossible, Named };

// Writes `bytes` as the whole content of `path`. A symbolic link is followed and its target
// replaced; an existing file keeps its permission bits, a new one gets 0666 less the umask. A
// file the process may not write is refused, even where its folder would allow replacing it.
// A target that is not a regular file (a FIFO, a device, an open file named through /proc such as
// /dev/stdout) is written directly, never replaced.
// On failure yields false with `error` set to "PATH: what went wrong", and the target as it was.
// SIGINT, SIGTERM and SIGHUP are held meanwhile (held_signals.h): one that arrives before the new
// content is in place stops the write ("PATH: Interrupted system call"), leaves the target as it
// was, and then gets the program's own handling; one after it waits until the write is complete.
// A direct write stops where it is. One write at a time in a process.
bool writeFileAtomically(const char* path, std::string_view bytes, std::string& error,
                         TemporaryFile temporary = TemporaryFile::UnnamedWherePossible);

// Whether writeFileAtomically could write `path` now, found without writing or creating anything:
// false with `error` as writeFileAtomically would set it. The write itself may still fail (a full
// disk, a change in between), so its result must be checked all the same.
bool checkFileWritable(const char* path, std::string& error);

}  // namespace curvix
