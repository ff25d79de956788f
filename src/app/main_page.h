#pragma once

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace programmer::app {

class PortSelector;

// The page "Основные параметры": the connection frame, the file and device frame and the
// three device-state frames. Builds the page's controls and gives the window the ones its
// commands use; every control also carries its form name as objectName.
struct MainPage {
    QWidget* page = nullptr; // TabSheet1
    PortSelector* comSelect = nullptr;
    QPushButton* connect = nullptr;
    QPushButton* disconnect = nullptr;
    QPushButton* timeSync = nullptr;
    QPushButton* clockQuery = nullptr; // Button1
    QPushButton* save = nullptr;
    QPushButton* load = nullptr;
    QPushButton* write = nullptr;
    QPushButton* read = nullptr;
    QLabel* status = nullptr; // LabelStat
    QProgressBar* progress = nullptr;
};

MainPage buildMainPage();

} // namespace programmer::app
