#pragma once

#include <QString>

namespace Halvane {

// What a document asks of its window: the document window implements it, so that what the
// documents share needs no window library.
class DocumentView {
public:
    // Shows the window in the main window as its active window.
    virtual void ShowInMain() = 0;
    virtual void SetCaption(const QString &caption) = 0;
    // Tells a close started from the window whether it goes on (0) or stops (1).
    virtual void SetBaUnload(qint32 value) = 0;
    // Closes the window from code, asking nothing.
    virtual void Unload() = 0;
    virtual void ChangeLanguage() = 0;
    virtual void ChangeSettings() = 0;
    // Hands the window the settings' description languages.
    virtual void UpdateLanguages() = 0;

protected:
    ~DocumentView() = default;
};

} // namespace Halvane
