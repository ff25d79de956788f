#pragma once

namespace programmer::startup {

// Installs Qt's own Russian texts (the command-line parser's "Usage" and "Options", dialog
// buttons ...) into the running application, whatever the locale: the operator reads one
// language. Once per application; true when the translations were found.
bool installQtRussian();

} // namespace programmer::startup
