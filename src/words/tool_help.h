#pragma once

// The help of programmer-cli: the description of every option and command, and the text
// around them. UTF-8.
namespace programmer::words {

} // namespace programmer::words
