#pragma once

#include "invocation.h"

namespace programmer::cli {

// The checks that every command's files and ports pass before anything is opened for
// writing or sent: no empty port or trace name, no device named twice, no output that is
// one of the command's inputs or another of its outputs (same file through any name), no
// image written under a .json name. Reports the first problem and gives its exit code;
// kSuccess when all is well. With several ports, lists each port's trace file on stderr.
int checkArguments(const Invocation& call);

} // namespace programmer::cli
