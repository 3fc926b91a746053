#pragma once

#include <QString>
#include <array>

namespace Script {
class ScriptHost;
}

namespace Tressik {

// One script of the test run: its text and language as the window shows them.
struct EvaluationScript {
    QString code;
    QString language;
};

// What the test run gives: the error report when a step failed, else the sensor value and the
// outcome's text and picture key.
struct EvaluationOutcome {
    bool failed = false;
    QString errorReport;
    QString sValue;
    QString sResult;
    QString sImageKey;
};

// The test run of a sensor's scripts on the control's script host: the general script's Main
// gives the value V; with evaluation on, the danger, warning and good scripts' Main(V) are run
// in that order until one answers true (a Boolean true or -1). Nothing of the job is touched.
EvaluationOutcome Evaluate(Script::ScriptHost &host, const EvaluationScript &general,
                           const std::array<EvaluationScript, 3> &levels, bool evaluate,
                           const QString &msgNoComparable, const QString &msgNoEvaluate);

} // namespace Tressik
