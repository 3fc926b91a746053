#pragma once

#include <QDialog>
#include <memory>

QT_BEGIN_NAMESPACE
class QTableView;
QT_END_NAMESPACE

namespace ADODB {
class Recordset;
}
namespace Ilbrand {
class cSkin;
}

namespace Pindrel {

// The rows of a query test, in a grid that fills the window. Escape closes it.
class frmQueryResult : public QDialog {
    Q_OBJECT

public:
    explicit frmQueryResult(QWidget *parent = nullptr);

    // The rows to show (a recordset detached from its connection) and the skin of the window.
    void setRsResult(const std::shared_ptr<ADODB::Recordset> &rsResult);
    void setGSkin(const std::shared_ptr<Ilbrand::cSkin> &gSkin) { m_gSkin = gSkin; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTableView *m_grid;
    std::shared_ptr<Ilbrand::cSkin> m_gSkin;
    bool m_firstActivation = true;
};

} // namespace Pindrel
