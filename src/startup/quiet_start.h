#pragma once

#include <memory>

// The start of every program of the project: its Qt application object made the same way.
namespace programmer::startup {

// While one lives, Qt's notes about the user's runtime folder are dropped: where
// XDG_RUNTIME_DIR is not set (as root, from a service, from a build script) Qt says so in
// English on stderr while its platform starts, about a folder that no program of the project
// uses. Every other message goes on as before.
class RuntimeFolderNotesDropped {
public:
    RuntimeFolderNotesDropped();
    ~RuntimeFolderNotesDropped();
    RuntimeFolderNotesDropped(const RuntimeFolderNotesDropped&) = delete;
    RuntimeFolderNotesDropped& operator=(const RuntimeFolderNotesDropped&) = delete;
};

// The application object of type `Application` (QCoreApplication, QGuiApplication,
// QApplication), made without those notes.
template <class Application> std::unique_ptr<Application> startApplication(int& argc, char** argv) {
    const RuntimeFolderNotesDropped quiet;
    return std::make_unique<Application>(argc, argv);
}

} // namespace programmer::startup
