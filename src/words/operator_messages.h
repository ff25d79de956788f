#pragma once

// The operator's messages of the command-line tool and its production station: outcomes,
// refusals and notices, each standing once. UTF-8; "%1", "%2", … mark where the arguments
// go (QString::arg fills them).
namespace programmer::words {

} // namespace programmer::words
