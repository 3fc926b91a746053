#pragma once

#include <QLibrary>
#include <QString>

#include <optional>

// A C library opened when it is first needed rather than linked: a process that never uses it
// does not load it, nor what it brings, at its start. The library stays loaded for the process.
namespace Com {

// A library's table of functions as it was opened, once for the process: the table, or why
// there is none.
template <class Api>
struct OpenedLibrary {
    std::optional<Api> api;
    QString failure;
};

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

    // `api`, the table filled by resolve(), when the library is complete; else failure().
    template <class Api>
    OpenedLibrary<Api> opened(const Api &api) const
    {
        if (!complete())
            return {std::nullopt, m_failure};
        return {api, QString()};
    }

private:
    QFunctionPointer find(const char *name);

    QLibrary m_library;
    QString m_shown;
    QString m_failure;
};

} // namespace Com
