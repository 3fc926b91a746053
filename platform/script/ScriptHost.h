#pragma once

#include "platform/script/Runtime.h"
#include "platform/script/ScriptErrors.h"
#include "platform/script/Variant.h"

#include <QList>
#include <QString>
#include <chrono>
#include <memory>

namespace Script {

class ScriptEngine;

// The script host of a job control (one per control window, one per events editor): the
// members of the platform's Script Control. Code accumulates; each language keeps its own
// namespace and `Run` uses the current language's. `Error` is cleared at the start of every
// call, and no member throws: a failure leaves its six fields in `Error`.
class ScriptHost {
public:
    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost &) = delete;
    ScriptHost &operator=(const ScriptHost &) = delete;

    // "VBScript" (the default) or "JScript", in any case. Another name leaves the language
    // unchanged and sets Error (5).
    QString Language() const { return m_language; }
    [[nodiscard]] bool setLanguage(const QString &language);

    // Compiles the block and runs its global statements; false with Error set when it fails.
    [[nodiscard]] bool AddCode(const QString &code);
    // Compiles only: nothing runs and nothing is kept.
    [[nodiscard]] bool CheckSyntax(const QString &code);
    // Calls a procedure of the current language by name; Empty with Error set on failure.
    Variant Run(const QString &name, const QList<Variant> &args = {});

    const ScriptError &Error() const { return m_error; }
    void clearError() { m_error = ScriptError(); }
    // Forgets all code of both languages.
    void Reset();

    // Guards of every later run: a deadline per call (30 s by default), a call depth limit.
    void setTimeLimit(std::chrono::milliseconds limit);
    void setMaxDepth(qint32 depth);
    // MsgBox and InputBox of the scripts.
    void setServices(const HostServices &services);

    // The seven-line report of the current error, the frame the sensor control shows.
    QString errorReport() const;

private:
    ScriptEngine &engine();

    QString m_language = QStringLiteral("VBScript");
    std::unique_ptr<ScriptEngine> m_vbscript;
    std::unique_ptr<ScriptEngine> m_jscript;
    ScriptError m_error;
    std::chrono::milliseconds m_timeLimit{30000};
    qint32 m_maxDepth = 1000;
    HostServices m_services;
};

} // namespace Script
