#pragma once

namespace Outside {

class LanguageManager;

// Makes what Qt writes itself follow the interface language: the buttons of message boxes and
// of Qt's other dialogs (Qt's own translations, as the system installs them) and numbers written
// with the default QLocale. The language file names its locale in [Language] Locale ("es_ES").
// Without a language, or without that entry, Qt's built-in English texts and the system's locale
// come back. Called whenever the program's interface language is applied.
void followInterfaceLanguage(const LanguageManager *language);

} // namespace Outside
