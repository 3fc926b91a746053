#pragma once

#include "controls/common/General.h"
#include "platform/com/ComError.h"

namespace Pindrel {

// The library's title: of its boxes and of error reports given no title.
inline constexpr char16_t LibraryTitle[] = u"Pindrel";
// The control's caption: the title of its tool errors and questions.
inline constexpr char16_t CaptionText[] = u"Job - Analyze";

// The helper module of this control library (skin getters, templates, error reporter).
Controls::General &general();

// The same error with every occurrence of `secret` (a connection string) blanked out of its texts.
Com::ComError withoutSecret(Com::ComError error, const QString &secret);

} // namespace Pindrel
