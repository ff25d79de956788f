#pragma once

// The system's errors as the programs tell them: files, folders, ports, databases and
// settings files that cannot be used, each standing once. UTF-8; "%1", "%2", … mark where
// the arguments go.
namespace programmer::words {

} // namespace programmer::words
