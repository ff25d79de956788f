#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh temporary folder for each test function: renew() it in init(), name files in it
// with path(); the folder and what the test left in it go when the next one is made.
class ScratchFolder {
public:
    bool renew() {
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid();
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    const QTemporaryDir* operator->() const { return m_dir.get(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
