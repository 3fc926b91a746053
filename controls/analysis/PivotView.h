#pragma once

#include "controls/analysis/PivotControl.h"
#include "controls/analysis/PivotModel.h"

#include <QWidget>

#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QComboBox;
class QHBoxLayout;
class QTableView;
QT_END_NAMESPACE

namespace Pindrel {

// Our pivot control: the rows of the record source grouped in memory (PivotAggregator) and laid
// out as a grid (PivotModel) under one "(All)" filter per page field. A page filter lays the
// grid out again from the groups, without reading the rows again.
class PivotView : public QWidget, public PivotControl {
    Q_OBJECT

public:
    explicit PivotView(QWidget *parent = nullptr);
    ~PivotView() override;

    void setActive(bool active) override;
    void clearFields() override;
    void setSourceKind(qint32 kind) override;
    void setConnectionString(const QString &text) override;
    void setRecordSource(const QString &text) override;
    void setRowLimit(qint16 rows) override;
    PivotField &addField(const QString &name, const QString &caption, qint32 orientation) override;

    void setBackColor(qint32 color) override;
    void setGridColor(qint32 color) override;
    void setForeColor(qint32 color) override;
    void setFieldBackColor(qint32 color) override { m_look.fieldBack = color; }
    void setFieldForeColor(qint32 color) override { m_look.fieldFore = color; }
    void setHeadingBackColor(qint32 color) override { m_look.headingBack = color; }
    void setHeadingForeColor(qint32 color) override { m_look.headingFore = color; }
    void setTotalBackColor(qint32 color) override { m_look.totalBack = color; }
    void setTotalForeColor(qint32 color) override { m_look.totalFore = color; }

    void setColumnStyle(qint32 style) override { m_look.columnStyle = style; }
    void setRowStyle(qint32 style) override { m_look.rowStyle = style; }
    void setCursorStyle(qint32 style) override;
    void setGridStyle(qint32 style) override;

    void setFieldFontBold(bool bold) override { m_look.fieldBold = bold; }
    void setFontBold(bool bold) override { m_look.bold = bold; }
    void setTotalFontBold(bool bold) override { m_look.totalBold = bold; }

    void refresh() override;

    void setControlVisible(bool visible) override { setVisible(visible); }
    void move(int left, int top, int width, int height) override { setGeometry(left, top, width, height); }

    // The first choice of every page filter, which shows all values.
    void setAllText(const QString &text) { m_allText = text; }

    // The grid as laid out (for reading it back).
    const PivotModel &model() const { return *m_model; }

    // How cells are drawn, by their kind; colours are longs (-1 keeps the palette's).
    struct Look {
        qint32 back = -1, fore = -1, fieldBack = -1, fieldFore = -1, headingBack = -1, headingFore = -1,
               totalBack = -1, totalFore = -1;
        qint32 columnStyle = 0, rowStyle = 0;
        bool fieldBold = false, bold = false, totalBold = false;
    };

private:
    class Field;

    void fillPageFilters();
    QList<PivotFieldSettings> settings() const;

    QString m_allText = QStringLiteral("(All)");
    qint32 m_sourceKind = 5;
    QString m_connectionString;
    QString m_recordSource;
    qint16 m_rowLimit = 0;
    std::vector<std::unique_ptr<Field>> m_fields;
    Look m_look;
    QWidget *m_pageBar;
    QHBoxLayout *m_pageLayout;
    QTableView *m_grid;
    PivotModel *m_model;
};

} // namespace Pindrel
