#pragma once

#include <QDialog>
#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace Controls {
class cJob;
}
namespace Ilbrand {
class cSkin;
}

namespace Pindrel {

class cCube;
class PivotControl;
class PivotView;

// The cube preview: a title band with the job's description over the pivot control `Cubo`,
// which CrearCubo configures from the cube and fills. Escape hides the window.
class frmTestCube : public QDialog {
    Q_OBJECT

public:
    // The pivot control is our PivotView unless one is given (which the caller keeps).
    explicit frmTestCube(QWidget *parent = nullptr, PivotControl *cubo = nullptr);
    ~frmTestCube() override;

    // References, set before CrearCubo.
    void setOCube(const cCube *oCube) { m_oCube = oCube; }
    void setOJob(const Controls::cJob *oJob) { m_oJob = oJob; }
    void setOSkin(const std::shared_ptr<Ilbrand::cSkin> &oSkin) { m_oSkin = oSkin; }
    bool CubeFailed() const { return m_CubeFailed; }

    // The texts of the language file `languageId` of the folder, when it has them.
    void ChangeLanguage(const QString &languageId, const QString &folder);

    // Configures and fills `Cubo`; an error ends in a box and CubeFailed.
    void CrearCubo();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();

    const cCube *m_oCube = nullptr;
    const Controls::cJob *m_oJob = nullptr;
    std::shared_ptr<Ilbrand::cSkin> m_oSkin;
    bool m_CubeFailed = false;

    QWidget *Picture1;
    QLabel *lblNombre;
    QLabel *lblNombre1;
    PivotControl *Cubo;
    // Cubo when it is our own.
    PivotView *m_view = nullptr;
};

} // namespace Pindrel
