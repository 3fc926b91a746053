#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

// The drawings of one resource folder (":/<folder>/<key>.svg") as icons: one icon per picture
// for the process, so that a drawing is read and sized once however many rows or tools show it,
// and read only when it is first shown (most stand in menus or rows the user may never see).
namespace Widgets {

class PictureSet {
public:
    // `folder` as in the resource path, e.g. "tressik".
    explicit PictureSet(const QString &folder);

    // The picture of a key; a null icon for a key without a drawing. A picture that is
    // `checkedOnly` shows for the checked state alone (a check mark on the one checked entry).
    QIcon picture(const QString &key, bool checkedOnly = false);

private:
    QString m_prefix;
    QHash<QString, QIcon> m_pictures;
};

} // namespace Widgets
