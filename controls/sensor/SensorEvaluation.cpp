/*
 * Runs a sensor's scripts on one host, one after another. The general script's Main gives a value,
 * which is turned into text. With evaluation on, that value is passed to each level script's Main
 * until one reaches its level. Each script is loaded by setLanguage and AddCode just before it
 * runs. A host error at any step ends the run with the host's report, and the host's error is
 * cleared.
 */
#include "controls/sensor/SensorEvaluation.h"

#include "platform/com/CaughtError.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptHost.h"

namespace Tressik {

namespace {

// Loads a script and runs its Main; false when the host reports an error.
bool runMain(Script::ScriptHost &host, const EvaluationScript &script, const QList<Script::Variant> &args,
             Script::Variant &result)
{
    // Short-circuits: AddCode is not tried when the language is refused.
    if (!host.setLanguage(script.language) || !host.AddCode(script.code))
        return false;
    result = host.Run(QStringLiteral("Main"), args);
    // The result is stored even on failure; only the error number decides.
    return host.Error().Number == 0;
}

EvaluationOutcome failure(Script::ScriptHost &host)
{
    EvaluationOutcome outcome;
    outcome.failed = true;
    // Read before clearError, which would otherwise lose the report.
    outcome.errorReport = host.errorReport();
    host.clearError();
    return outcome;
}

} // namespace

EvaluationOutcome Evaluate(Script::ScriptHost &host, const EvaluationScript &general,
                           const std::array<EvaluationScript, 3> &levels, bool evaluate,
                           const QString &msgNoComparable, const QString &msgNoEvaluate)
{
    // A leftover error from an earlier run would otherwise make the first runMain fail.
    host.clearError();
    Script::Variant value;
    if (!runMain(host, general, {}, value))
        return failure(host);

    EvaluationOutcome outcome;
    try {
        outcome.sValue = Script::toString(value);
    } catch (const std::exception &) {
        // Not a script error: the report carries the conversion's own number and description.
        const Com::ComError error = Com::caughtError();
        EvaluationOutcome failed;
        failed.failed = true;
        // No script position exists for a conversion failure, so Column and Line are given as 0.
        failed.errorReport = QStringLiteral("Error.\r\nNumber: %1\r\nDesc: %2\r\nColumn: 0\r\nLine: 0\r\nText: \r\nSource: %3")
                                 .arg(QString::number(error.number()), error.description(), error.source());
        return failed;
    }

    if (!evaluate) {
        outcome.sResult = msgNoEvaluate;
        outcome.sImageKey = QStringLiteral("NoEvaluate");
        return outcome;
    }
    const struct {
        const char *result;
        const char *key;
    } names[] = {{"DANGER", "Danger"}, {"WARNING", "Warning"}, {"GOOD", "Good"}};
    // The first level that answers true wins: if warning and good both would, the result is
    // WARNING, and good is never run.
    for (std::size_t index = 0; index < levels.size(); ++index) {
        Script::Variant answer;
        if (!runMain(host, levels[index], {value}, answer))
            return failure(host);
        if (Script::reachesLevel(answer)) {
            outcome.sResult = QString::fromLatin1(names[index].result);
            outcome.sImageKey = QString::fromLatin1(names[index].key);
            return outcome;
        }
    }
    // Reached only when all three scripts ran without error and none reached its level.
    outcome.sResult = msgNoComparable;
    outcome.sImageKey = QStringLiteral("NoComparable");
    return outcome;
}

} // namespace Tressik
