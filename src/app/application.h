#pragma once

class QApplication;

namespace programmer::app {

// Sets up the window's application object, for the program and for the tests that show the
// window on a real display: Qt's own texts (dialog buttons, the file dialog) in the language
// of the user's locale, and the classic style unless `styleChosen` ("-style NAME").
// No application display name is set: the platform would append it to every window title,
// and the completion box must be titled "OK" alone.
void setUpApplication(QApplication& app, bool styleChosen);

} // namespace programmer::app
