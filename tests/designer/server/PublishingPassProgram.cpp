// publishing-pass URL FOLDER JOBS KILL [CATALOG]: publishes FOLDER/Plant.mcf (or FOLDER/CATALOG) with its job files
// FOLDER/Job1.mjf … JobJOBS.mjf marked, or FOLDER/Job1.mjf alone when JOBS is "job", as user
// "demo", and kills itself (SIGKILL) just before
// the KILL-th call of the file step KILL names among the calls on FOLDER's files ("fdatasync:2",
// "rename:1", "fsync:3"), or just after it for "renameat2" (a record set aside), or never ("-").
// The kill tests run it to stop a pass where they choose.
#include "designer/server/Publishing.h"
#include "platform/com/ProgramStart.h"
#include "platform/outside/AnsweringPrompts.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/designer/server/CatalogPass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string folder;
std::string killStep;
int killCount = 0;
int seen = 0;

std::string pathOf(int fd)
{
    char target[4096] = {};
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, size_t(length)) : std::string();
}

// The step on a file of the folder: counted, and the process killed on the chosen one.
void step(const char *name, const std::string &path)
{
    if (killStep != name || (path != folder && path.rfind(folder + '/', 0) != 0))
        return;
    if (++seen == killCount)
        ::raise(SIGKILL);
}

template <class Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    step("fdatasync", pathOf(fd));
    return next(fd);
}

extern "C" int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    step("fsync", pathOf(fd));
    return next(fd);
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    step("rename", to);
    return next(from, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    const int renamed = next(fromFolder, from, toFolder, to, flags);
    step("renameat2", to);
    return renamed;
}

int main(int argc, char **argv)
{
    Com::startProgram();
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5 && arguments.size() != 6) {
        std::fputs("usage: publishing-pass URL FOLDER JOBS KILL [CATALOG]\n", stderr);
        return 2;
    }
    const QDir jobs(arguments.at(2));
    folder = QFile::encodeName(jobs.absolutePath()).toStdString();
    if (arguments.at(4) != QLatin1String("-")) {
        const QStringList kill = arguments.at(4).split(QLatin1Char(':'));
        killStep = kill.value(0).toStdString();
        killCount = kill.value(1).toInt();
    }
    Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    Gorstel::registerAll();
    auto sync = std::make_shared<Gorstel::cSynchronize>();
    sync->setUrl(arguments.at(1));
    sync->setUsrId(QStringLiteral("demo"));
    sync->setPassword(QStringLiteral("demo"));
    if (!sync->Connect()) {
        std::fprintf(stderr, "no connection: %s\n", qPrintable(sync->GetErrorDescription()));
        return 1;
    }
    QList<Halvane::MarkedJob> marked;
    for (int i = 1; i <= arguments.at(3).toInt(); ++i)
        marked.append({i, jobs.filePath(QStringLiteral("Job%1.mjf").arg(i))});
    try {
        if (arguments.at(3) == QLatin1String("job"))
            CatalogPass::publishJob(sync, jobs.filePath(QStringLiteral("Job1.mjf")));
        else
            CatalogPass::publish(sync, jobs.filePath(arguments.value(5, QStringLiteral("Plant.mcf"))), marked);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "the pass failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
