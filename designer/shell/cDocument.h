#pragma once

#include <QString>

namespace Halvane {

// An open document of the designer (a job or a catalog) as the application object drives it.
class cDocument {
public:
    virtual ~cDocument() = default;

    // The key under which the document stands in the application's documents.
    virtual QString DocKey() const = 0;
    // The path of its file, or the caption of a new document; unique among open documents.
    virtual QString Caption() const = 0;

    // Applies the current interface language to the document's window.
    virtual void ChangeLanguage() = 0;
    // Applies the current skin to the document's window.
    virtual void ChangeSettings() = 0;
    // Closes the document, asking first whether to save it when it is modified (Yes and No only
    // when the whole application closes). A closed document reports DocDestroy, which takes it
    // out of the application's documents.
    virtual void DocClose(bool pCloseApp) = 0;
};

} // namespace Halvane
