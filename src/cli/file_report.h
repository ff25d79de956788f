#pragma once

#include "environment.h"

#include "file/config_file.h"

namespace programmer::cli {

// The tool's report of a file operation: a failure's message, which names the file, goes
// to stderr. True when the operation succeeded; a command that gets false ends with
// kBadInput.
template <typename T> bool fileOk(Console& console, const file::FileResult<T>& result) {
    if (!result)
        console.error(result.error());
    return result.ok();
}

} // namespace programmer::cli
