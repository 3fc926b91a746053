// The analysis control's cube preview.
#include "controls/analysis/UCAnalyze.h"
#include "controls/analysis/frmTestCube.h"
#include "platform/com/Trail.h"

namespace Pindrel {

void UCAnalyze::Preview()
{
    Com::trail(u" frmJob.Preview() ", [&] {
        if (!ValidateOwn())
            return;
        // The window lives for this preview only: every preview builds a fresh pivot.
        frmTestCube window(this);
        window.setOCube(&m_oCube);
        window.setOJob(&contract().oJob());
        window.setOSkin(contract().oSkin());
        window.ChangeLanguage(sLanguageId, contract().sPathData());
        window.CrearCubo();
        if (!window.CubeFailed())
            window.exec();
    });
}

} // namespace Pindrel
