/*
 * Renders a QTextDocument as one line by walking its blocks and, inside each block, its fragments,
 * so that tests can compare documents as strings. A fragment lists only the formats that differ
 * from Arial 10 pt black.
 */
#include "DocumentDescription.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

QString describe(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        // Only the horizontal bits choose the letter; any value other than centre, right or
        // justify falls to "L".
        switch (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignHCenter: line = QStringLiteral("C"); break;
        case Qt::AlignRight: line = QStringLiteral("R"); break;
        case Qt::AlignJustify: line = QStringLiteral("J"); break;
        default: line = QStringLiteral("L"); break;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QStringList formats;
            // Any weight from DemiBold up counts as bold, so a weight of 600 prints "b" just as
            // 700 does.
            if (format.fontWeight() >= QFont::DemiBold)
                formats << QStringLiteral("b");
            if (format.fontItalic())
                formats << QStringLiteral("i");
            if (format.fontUnderline())
                formats << QStringLiteral("u");
            if (format.fontStrikeOut())
                formats << QStringLiteral("s");
            const QStringList families = format.fontFamilies().toStringList();
            // A fragment with no family or size of its own takes the document's default font, so a
            // document whose default is Arial 10 adds nothing here.
            const QString family = families.isEmpty() ? document.defaultFont().family() : families.first();
            if (family != QLatin1String("Arial"))
                formats << family;
            const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                                   : document.defaultFont().pointSizeF();
            if (points != 10)
                formats << QString::number(points);
            // NoBrush means no colour was set, and that reads as black.
            if (format.foreground().style() != Qt::NoBrush && format.foreground().color() != Qt::black)
                formats << format.foreground().color().name();
            // Each run adds text such as " 'you'{b,#ff0000}" for bold red text, and plain Arial 10
            // black text gives " 'x'{}".
            line += QStringLiteral(" '%1'{%2}").arg(it.fragment().text(), formats.join(u','));
        }
        blocks << line;
    }
    return blocks.join(QStringLiteral(" | "));
}
