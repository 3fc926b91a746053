#pragma once

#include "editors/DialogRunner.h"

#include <functional>
#include <memory>

namespace TestSupport {

// Plays the editors' dialogs for a hosted job control: counts each one, applies the test's edit,
// then answers `cancel`.
class ScriptedDialogs : public Olmeret::DialogRunner {
public:
    bool cancel = false;
    int shown = 0;
    std::function<void(Olmeret::cProperties &)> editProperties;
    std::function<void()> onDocumentation;

    bool ShowProperties(const std::shared_ptr<Olmeret::cProperties> &oProperties, const Xml::Node &oLanguages,
                        bool pCatalog, const QString &sPathPatterns) override;
    bool ShowDocumentation(Xml::Node &oNodos, const Xml::Node &oLanguages) override;
    bool ShowSchedule(const std::shared_ptr<Olmeret::cScheduler> &oSchedule, const QString &sPathPatterns) override;
};

} // namespace TestSupport
