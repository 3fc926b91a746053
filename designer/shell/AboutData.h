#pragma once

#include <QString>

namespace Halvane {

// What the about box shows of the installation: its version and the addresses to write to and
// to visit, from "About.xml" in the settings' application folder.
struct AboutData {
    QString version;
    QString mail;
    QString url;

    // Raises the parser's error naming the file when it is missing or no XML; a missing element
    // gives an empty text.
    static AboutData read();
};

} // namespace Halvane
