#pragma once

#include "platform/com/ComError.h"
#include "platform/script/ScriptErrors.h"
#include "platform/script/Variant.h"

#include <QString>
#include <QVariant>
#include <span>

namespace AdoScript {

// A field's value as a script value: Null, Long, Double, String, Date, Boolean, or a blob as an
// array of Bytes; an invalid QVariant is Empty.
Script::Variant toVariant(const QVariant &value);

// Argument `index` as text or number, or the fallback when it is omitted (or Empty).
bool given(std::span<Script::Variant> args, std::size_t index);
QString textArg(std::span<Script::Variant> args, std::size_t index);
qint32 longArg(std::span<Script::Variant> args, std::size_t index, qint32 fallback);

// Runs a call into the data access layer. Its errors reach the script with their number and
// description, the source being the object that raised them ("ADODB.Connection") rather than
// the layer's internal trail.
template <class Body>
decltype(auto) adoCall(Body &&body)
{
    try {
        return body();
    } catch (Com::ComError &error) {
        const QString object = error.source().section(u' ', 0, 0);
        if (!object.isEmpty())
            error.setSource(object);
        throw;
    }
}

} // namespace AdoScript
