#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace TestSupport {

// Another program's save of the file at `path` caught between its comparison and its rename: a
// child that saves `content` over the file as it finds it (none, or as it is), holding it as every
// writer of a job or catalog file does, and stops once it has held and compared it, before its
// write and rename, until it is told to go on.
class PausedSave {
public:
    PausedSave(const QString &path, const QByteArray &content);
    ~PausedSave();
    PausedSave(const PausedSave &) = delete;
    PausedSave &operator=(const PausedSave &) = delete;

    // Whether it stopped there, the file held.
    bool paused() const { return m_paused; }
    // Lets it write and rename, and waits for it: 0 when its save worked, else its exit code (-1
    // when it did not end by itself).
    int goOn();

private:
    pid_t m_child = -1;
    int m_told = -1;
    int m_order = -1;
    bool m_paused = false;
};

} // namespace TestSupport
