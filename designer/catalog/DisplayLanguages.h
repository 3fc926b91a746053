#pragma once

#include "platform/xml/Dom.h"

#include <QStringList>

namespace Halvane {

// The entries of the catalog window's display-language combo, read from a description-language
// list (a Languages element): the LanguageId of each Language in list order, and the entry to
// select, that of the last Language whose Default reads as the number 1, else the first.
struct DisplayLanguages {
    QStringList ids;
    qsizetype selected = 0;

    // 91 for a Language without LanguageId or Default, 13 for a Default that is no number.
    static DisplayLanguages read(const Xml::Node &languages);
};

} // namespace Halvane
