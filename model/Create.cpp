// The members that make new elements from the templates the settings hold.
#include "model/cJob.h"
#include "model/cJobDisk.h"
#include "model/cJobServer.h"
#include "model/Rules.h"
#include "model/Template.h"
#include "model/UserRecord.h"
#include "platform/com/Trail.h"
#include "settings/cSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

using Template::load;

Xml::Node UserRecord::Create()
{
    return Com::trail(label(u"Create"), [&] {
        m_element = load(u"User"_s);
        return m_element;
    });
}

Xml::Node cJobServer::Create()
{
    return Com::trail(u" cJobServer.Create() ", [&] {
        Xml::Node record = load(u"JobServer"_s);
        m_user = std::make_shared<cUser>();
        m_user->Create();
        record.replaceChild(m_user->GetUserXML(), Rules::need(record, u"User"_s));
        m_element = record;
        return record;
    });
}

Xml::Node cJobDisk::Create()
{
    return Com::trail(u" cJobDisk.Create() ", [&] {
        m_element = load(u"JobDisk"_s);
        return m_element;
    });
}

void cJob::Create()
{
    Com::trail(u" cJob.Create() ", [&] {
        Ilbrand::cSettings settings;
        const QString name = settings.GetJobDefinitionTemplateName();
        QString folder = settings.GetPathTemplates();
        SetJobNodeXML(settings.GetPattern(name, folder));
    });
}

} // namespace Castowe
