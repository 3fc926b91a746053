#pragma once

#include <QString>

#include <sys/types.h>

// Another program holding a pending record: a child process that holds the lock (flock) of the
// file at `path`, made when missing, from its construction, which returns once it holds it,
// until it is released or destroyed, or at most 30 s.
class RecordHolder {
public:
    explicit RecordHolder(const QString &path);
    ~RecordHolder();
    RecordHolder(const RecordHolder &) = delete;
    RecordHolder &operator=(const RecordHolder &) = delete;

    bool holding() const { return m_child > 0; }
    pid_t pid() const { return m_child; }
    void release();

private:
    pid_t m_child = -1;
};

// Whether the lock of the file at `path` is held, by another process or by a descriptor of this
// one other than the one this call opens.
bool HeldElsewhere(const QString &path);
