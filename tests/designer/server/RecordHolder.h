#pragma once

#include <QString>

#include <sys/types.h>

// Another program holding a pending record: a child process that holds the lock (flock) of the
// file at `path`, made when missing, from its construction, which returns once it holds it,
// until it is released or ended, and lives at most 30 s. Given `otherUser`, the child runs as the user
// a check of what another user does runs as (TestSupport::unprivilegedUser), who must be able to
// write the file's folder (TestSupport::handOver).
class RecordHolder {
public:
    // How a holder ends normally, as a publication does: it lets go of the record and leaves its
    // file, renames the file over the file it stands for (its upload went through), or removes it.
    enum class Ending { LetGo, RenameOver, Remove };
    // What it does once it ended: exits, or lives on with its descriptor of the file open (until
    // released), so that a file it renamed or removed stays locked.
    enum class Afterwards { Exits, LivesOn };

    explicit RecordHolder(const QString &path, bool otherUser = false);
    ~RecordHolder();
    RecordHolder(const RecordHolder &) = delete;
    RecordHolder &operator=(const RecordHolder &) = delete;

    bool holding() const { return m_child > 0; }
    pid_t pid() const { return m_child; }
    // Dies (SIGKILL), its lock going with it.
    void release();
    // Ends normally as `how` says (RenameOver renames the file over `target`), and is reaped
    // unless it lives on; whether the child did it.
    bool end(Ending how, const QString &target = {}, Afterwards afterwards = Afterwards::Exits);

    // Each ending, with what a test row calls it.
    struct NamedEnding {
        const char *name;
        Ending how;
    };
    static constexpr NamedEnding Endings[] = {
        {"lets go, leaving its file", Ending::LetGo},
        {"renames its file over the job", Ending::RenameOver},
        {"removes its file", Ending::Remove},
    };

private:
    pid_t m_child = -1;
    int m_orders = -1;
    // Where the child says that it holds the file, and that it ended as told.
    int m_said = -1;
};

// Whether the lock of the file at `path` is held, by another process or by a descriptor of this
// one other than the one this call opens.
bool HeldElsewhere(const QString &path);
