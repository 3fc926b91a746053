// The analysis control's cube preview.
#include "controls/analysis/UCAnalyze.h"
#include "controls/analysis/frmTestCube.h"
#include "platform/com/Trail.h"

namespace Pindrel {

void UCAnalyze::Preview()
{
    Com::trail(u" frmJob.Preview() ", [&] {
        if (!ValidateForm())
            return;
        // The window lives for this preview only: every preview builds a fresh pivot.
        frmTestCube window(this);
        window.setOCube(&m_oCube);
        window.setOJob(&m_contract.oJob());
        window.setOSkin(m_contract.oSkin());
        window.ChangeLanguage(sLanguageId, m_contract.sPathData());
        window.CrearCubo();
        if (!window.CubeFailed())
            window.exec();
    });
}

} // namespace Pindrel
