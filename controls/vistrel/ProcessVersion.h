#pragma once

#include <QString>

namespace Wrenfal {

// The oldest format of a business-process file the control reads.
inline constexpr double OldestProcessVersion = 2001104;

// The version text of a business-process file as a number: blanks around it dropped, every "."
// removed, then read as a decimal number from its start the way the run-time's Val reads (blanks
// inside are skipped, reading stops at the first character that cannot continue the number, no
// digits read as 0). "2.001.104" is 2001104, "2.1.104" is 21104.
double ProcessVersion(const QString &text);

} // namespace Wrenfal
