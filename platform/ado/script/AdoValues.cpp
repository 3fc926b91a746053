/*
 * Turns data-layer values into script Variants and reads optional script arguments, where a
 * missing argument and an Empty one both count as not given.
 */
#include "platform/ado/script/AdoValues.h"

#include "platform/ado/Field.h"
#include "platform/script/ArrayHelpers.h"
#include "platform/script/Coerce.h"

#include <QDateTime>
#include <vector>

namespace AdoScript {

using Script::Variant;

namespace {

// Adds the time of day as a fraction of 86,400,000 ms to the day serial. For example, 18:00 adds
// 0.75, so day 2 becomes 2.75 and day -2 becomes -2.75.
double dateSerialOf(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    const double days = Script::dateSerial(d.year(), d.month(), d.day());
    const double time = t.msecsSinceStartOfDay() / 86400000.0;
    // Before 1899-12-30 the time of day still counts away from the day, as automation dates do.
    return days < 0 ? days - time : days + time;
}

} // namespace

Variant toVariant(const QVariant &value)
{
    if (!value.isValid())
        return {};
    // The null test runs before the type switch, so a value ADODB::isNullValue reports comes out
    // as Null whatever its type.
    if (ADODB::isNullValue(value))
        return Variant::null();
    switch (value.typeId()) {
    case QMetaType::Int: return Variant(static_cast<qint32>(value.toInt()));
    case QMetaType::Double: return Variant(value.toDouble());
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::QDateTime: return Variant::date(dateSerialOf(value.toDateTime()));
    // Each byte becomes one Byte element, cast through quint8 so that 0xFF is 255 and not -1.
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        std::vector<Variant> items;
        items.reserve(static_cast<std::size_t>(bytes.size()));
        for (const char byte : bytes)
            items.push_back(Variant::byte(static_cast<quint8>(byte)));
        return Script::makeArray(std::move(items));
    }
    // Every other type, strings included, goes through QVariant::toString.
    default: return Variant(value.toString());
    }
}

bool given(std::span<Variant> args, std::size_t index)
{
    if (index >= args.size())
        return false;
    // deref follows a by-reference argument to its value before the test.
    const Variant &v = args[index].deref();
    return !v.isMissing() && !v.isEmpty();
}

QString textArg(std::span<Variant> args, std::size_t index)
{
    return given(args, index) ? Script::toString(args[index].deref()) : QString();
}

qint32 longArg(std::span<Variant> args, std::size_t index, qint32 fallback)
{
    return given(args, index) ? Script::toLong(args[index].deref()) : fallback;
}

} // namespace AdoScript
