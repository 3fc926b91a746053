/*
 * Implements the engine's entry points. Each one reads the settings, then either builds a new
 * definition and returns a detached copy, or runs a dialog through DialogRunner::current() on a
 * copy of the passed text's root. The passed text is written only at the very end, so an error
 * thrown earlier leaves it as it was.
 */
#include "editors/cEngine.h"

#include "editors/DialogRunner.h"
#include "editors/Errors.h"
#include "editors/cProperties.h"
#include "editors/cScheduler.h"
#include "platform/com/Trail.h"
#include "settings/cSettings.h"

#include <memory>
#include <tuple>

namespace Olmeret {

namespace {

// A new document holding the text; whether it parsed shows when its root is asked for.
Xml::Document documentOf(const QString &text)
{
    Xml::Document document;
    // A parse failure is ignored here; rootCopy then finds no root and raises 91.
    std::ignore = document.loadXML(text);
    return document;
}

// A deep copy of the document's root; 91 when the text gave none (empty or not XML).
Xml::Node rootCopy(const Xml::Document &document)
{
    return required(document.documentElement()).cloneNode(true);
}

// A deep copy of the settings' description languages; 91 when the settings have none.
Xml::Node configuredLanguages(const Ilbrand::cSettings &settings)
{
    return required(settings.GetLanguages()).cloneNode(true);
}

} // namespace

Xml::Node cEngine::GetNewPropertyDefinition()
{
    return Com::trail(u" cEngine.GetNewPropertyDefinition() ", [&] {
        Xml::Node languages;
        QString templates;
        {
            // The settings object is scoped so that it is destroyed before the definition is
            // built; only the copied languages and the template path are kept.
            const Ilbrand::cSettings settings;
            languages = configuredLanguages(settings);
            templates = settings.GetPathTemplates();
        }
        cProperties properties;
        properties.Create(templates, languages);
        // A deep copy is returned, so the caller's node is separate from the cProperties that
        // built it.
        return properties.GetPropertiesXML().cloneNode(true);
    });
}

Xml::Node cEngine::GetNewScheduleDefinition()
{
    return Com::trail(u" cEngine.GetNewScheduleDefinition() ", [&] {
        const QString templates = Ilbrand::cSettings().GetPathTemplates();
        cScheduler schedule;
        schedule.Create(templates);
        return schedule.GetShedulerDefinition().cloneNode(true);
    });
}

bool cEngine::EditProperties(QString &pPropertyData, bool pCatalog)
{
    return Com::trail(u" cEngine.EditProperties() ", [&] {
        const Xml::Document document = documentOf(pPropertyData);
        Xml::Node languages;
        QString templates;
        {
            const Ilbrand::cSettings settings;
            languages = configuredLanguages(settings);
            templates = settings.GetPathTemplates();
        }
        const auto properties = std::make_shared<cProperties>();
        properties->SetPropertiesXML(rootCopy(document));
        // When the runner returns true, false is returned and pPropertyData stays as passed; only
        // a false result writes back the edited XML.
        if (DialogRunner::current().ShowProperties(properties, languages, pCatalog, templates))
            return false;
        pPropertyData = properties->GetPropertiesXML().xml();
        return true;
    });
}

bool cEngine::EditDocumentation(QString &pDocumentation)
{
    return Com::trail(u" cEngine.EditDocumentation() ", [&] {
        const Xml::Node languages = configuredLanguages(Ilbrand::cSettings());
        Xml::Node documentation = rootCopy(documentOf(pDocumentation));
        if (DialogRunner::current().ShowDocumentation(documentation, languages))
            return false;
        // The element is checked again after the dialog, before its XML replaces the text.
        pDocumentation = required(documentation).xml();
        return true;
    });
}

bool cEngine::EditSchedule(QString &pPropertyData)
{
    return Com::trail(u" cEngine.EditSchedule() ", [&] {
        const QString templates = Ilbrand::cSettings().GetPathTemplates();
        const auto schedule = std::make_shared<cScheduler>();
        // The schedule wraps the copied root, and that definition's XML after the dialog becomes
        // the new text.
        schedule->SetShedulerDefinition(rootCopy(documentOf(pPropertyData)));
        if (DialogRunner::current().ShowSchedule(schedule, templates))
            return false;
        pPropertyData = schedule->GetShedulerDefinition().xml();
        return true;
    });
}

} // namespace Olmeret
