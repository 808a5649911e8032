#pragma once

#include <QDir>
#include <QTemporaryDir>

namespace halvane::testing {

// Points this process's temporary folder at an empty folder of its own while
// it lives, so that a test sees the scratch files a report leaves there.
class ScratchFolder {
public:
    ScratchFolder() : m_wasSet(qEnvironmentVariableIsSet("TMPDIR")), m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~ScratchFolder()
    {
        if (m_wasSet)
            qputenv("TMPDIR", m_previous);
        else
            qunsetenv("TMPDIR");
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
    bool m_wasSet;
    QByteArray m_previous;
};

} // namespace halvane::testing
