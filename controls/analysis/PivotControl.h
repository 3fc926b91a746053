#pragma once

#include <QString>

namespace Pindrel {

// One field of a pivot control, as the preview sets it after adding it.
class PivotField {
public:
    virtual ~PivotField() = default;
    virtual void setNumberFormat(const QString &format) = 0;
    // -1 or 0 none, 1 Sum, 2 Average, 3 Count.
    virtual void setFooterType(qint32 type) = 0;
    virtual void setFooterCaption(const QString &caption) = 0;
    // 0 ascending headers, 1 descending.
    virtual void setSortOrder(qint32 order) = 0;
    // -1 default (Sum), 0 Sum, 1 Count, 2 Average, 3 Max, 4 Min.
    virtual void setAggregate(qint32 function) = 0;
};

// The pivot control that the cube preview configures, by role, in its fixed order; colours are
// longs with red in the low byte, styles the cube's codes.
class PivotControl {
public:
    virtual ~PivotControl() = default;

    // While false the control shows no data; a successful refresh makes it true.
    virtual void setActive(bool active) = 0;
    virtual void clearFields() = 0;
    // 5: rows of the record source, read over the connection string (the one kind offered).
    virtual void setSourceKind(qint32 kind) = 0;
    virtual void setConnectionString(const QString &text) = 0;
    virtual void setRecordSource(const QString &text) = 0;
    // At most this many rows are read; 0 reads every row.
    virtual void setRowLimit(qint16 rows) = 0;
    // Orientation: 0 not shown, 1 column, 2 row, 3 data, 4 page. The field stays the
    // control's; the reference is valid until the fields are cleared.
    virtual PivotField &addField(const QString &name, const QString &caption, qint32 orientation) = 0;

    virtual void setBackColor(qint32 color) = 0;
    virtual void setGridColor(qint32 color) = 0;
    virtual void setForeColor(qint32 color) = 0;
    virtual void setFieldBackColor(qint32 color) = 0;
    virtual void setFieldForeColor(qint32 color) = 0;
    virtual void setHeadingBackColor(qint32 color) = 0;
    virtual void setHeadingForeColor(qint32 color) = 0;
    virtual void setTotalBackColor(qint32 color) = 0;
    virtual void setTotalForeColor(qint32 color) = 0;

    // 0 Flat … 4 Sunken Heavy.
    virtual void setColumnStyle(qint32 style) = 0;
    virtual void setRowStyle(qint32 style) = 0;
    // 0 Light, 1 Heavy.
    virtual void setCursorStyle(qint32 style) = 0;
    // 0 None, 1 Flat, 2 Raised, 3 Sunken.
    virtual void setGridStyle(qint32 style) = 0;

    // The fonts of the field captions, of the data and of the totals.
    virtual void setFieldFontBold(bool bold) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setTotalFontBold(bool bold) = 0;

    // Reads the rows and draws the cube; raises when the source or a field cannot be read.
    virtual void refresh() = 0;

    // As every control of a window.
    virtual void setControlVisible(bool visible) = 0;
    virtual void move(int left, int top, int width, int height) = 0;
};

} // namespace Pindrel
