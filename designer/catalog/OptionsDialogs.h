#pragma once

namespace Halvane {

// Makes the application's options and description-language commands show frmOptions and
// frmLanguageDoc.
void installOptionsDialogs();

} // namespace Halvane
