#pragma once

#include <QLibrary>
#include <QString>

// A C library opened when it is first needed rather than linked: a process that never uses it
// does not load it, nor what it brings, at its start. The library stays loaded for the process.
namespace Com {

class RuntimeLibrary {
public:
    // `name` and `version` as QLibrary takes them; `shown` names the library in failure().
    RuntimeLibrary(const QString &name, int version, QString shown);

    // Fills `function` with the library's function `name`, or notes that it is missing.
    template <class Function>
    void resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(find(name));
    }

    // Whether the library opened and had every function asked for.
    bool complete() const { return m_failure.isEmpty(); }
    // Why it did not: the loader's reason, or the first function it lacks.
    const QString &failure() const { return m_failure; }

private:
    QFunctionPointer find(const char *name);

    QLibrary m_library;
    QString m_shown;
    QString m_failure;
};

} // namespace Com
