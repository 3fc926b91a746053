#pragma once

#include <QString>
#include <QVariant>

// The automation conversions of a variant that the transports apply (CStr, CBool, CDbl).
// Empty gives "", false and 0; a text that is no number or flag raises 13.
namespace Dulverin::Variants {

QString toText(const QVariant &value);
bool toBool(const QVariant &value);
double toDouble(const QVariant &value);

} // namespace Dulverin::Variants
