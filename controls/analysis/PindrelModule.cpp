#include "controls/analysis/PindrelModule.h"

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

} // namespace Pindrel
