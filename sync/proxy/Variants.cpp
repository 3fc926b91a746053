/*
 * Converts variants to text, flag and number for the transports. An invalid or null variant gives
 * the empty value. Strings go through the COM converters. Anything that cannot convert raises a
 * type mismatch tagged with the library name.
 */
#include "sync/proxy/Variants.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

namespace Dulverin::Variants {

namespace {
const QString Library = QStringLiteral("Dulverin");
}

QString toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Booleans are written "True" and "False" rather than QVariant's lower-case "true" and
    // "false".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (!value.canConvert<QString>())
        throw Com::runtimeError(Com::ErrTypeMismatch, Library);
    return value.toString();
}

bool toBool(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    // Strings are parsed by the COM converter rather than by QVariant, so its rules decide which
    // texts count as flags.
    if (value.typeId() == QMetaType::QString)
        return Com::cvBool(value.toString(), Library);
    if (!value.canConvert<bool>())
        throw Com::runtimeError(Com::ErrTypeMismatch, Library);
    return value.toBool();
}

double toDouble(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    // The same holds for numbers: a string is handed to the COM converter, and only other types
    // use QVariant's conversion check.
    if (value.typeId() == QMetaType::QString)
        return Com::cvDouble(value.toString(), Library);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw Com::runtimeError(Com::ErrTypeMismatch, Library);
    return number;
}

} // namespace Dulverin::Variants
