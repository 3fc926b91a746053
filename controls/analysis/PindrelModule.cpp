/*
 * Holds the library's single helper module, built on first use with the common skin getters plus
 * the splitter and title ones, and blanks connection strings out of error texts before they are
 * shown.
 */
#include "controls/analysis/PindrelModule.h"

#include "platform/com/Convert.h"

namespace Pindrel {

Controls::General &general()
{
    static Controls::General module([] {
        QList<Controls::SkinGetter> getters = Controls::commonSkinGetters();
        getters << Controls::SkinGetter::SplitterBackColor << Controls::SkinGetter::TitleNetColorFont;
        return Controls::ControlProfile{QString::fromUtf16(LibraryTitle), getters};
    }());
    return module;
}

Com::ComError withoutSecret(Com::ComError error, const QString &secret)
{
    // A secret that is empty or only spaces leaves the error as it is.
    if (Com::vbTrim(secret).isEmpty())
        return error;
    const QString hidden = QStringLiteral("(connection string)");
    error.setDescription(QString(error.description()).replace(secret, hidden));
    error.setSource(QString(error.source()).replace(secret, hidden));
    return error;
}

} // namespace Pindrel
