/*
 * Parses, edits and writes OLE DB connection strings. parse walks the text one pair at a time: it
 * finds the next "=" and ";", reads enclosed values with readEnclosed and stores each pair through
 * set. Through set, a later duplicate key overwrites the value of the first one in its original
 * place. Lookups compare keys without regard to case. toString and toOdbcString write the pairs
 * back in order, enclosing only the values that needsEnclosing, or ODBC's special characters, call
 * for.
 */
#include "platform/ado/ConnectionString.h"

#include "platform/ado/AdoError.h"

namespace ADODB {

namespace {

const QString &source()
{
    static const QString name = QStringLiteral("ADODB.Connection");
    return name;
}

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reads a quoted or braced value starting at text[i] (the opening mark); leaves i after the
// closing mark.
QString readEnclosed(const QString &text, qsizetype &i)
{
    // A brace closes with }, a quote with the same quote. Example: for {a}}b} the doubled } adds
    // one }, the last one closes, the value is a}b and i ends past it.
    const QChar open = text[i];
    const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
    QString value;
    for (++i; i < text.size(); ++i) {
        if (text[i] != close) {
            value += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == close) {
            value += close;
            ++i;
            continue;
        }
        ++i;
        return value;
    }
    // Reached only when the text ends before an unpaired closing mark.
    throw badConnectionString(source());
}

bool needsEnclosing(const QString &value)
{
    // Leading or trailing blanks would be trimmed by parse, and a leading quote or brace would
    // start an enclosed value. So these, and any ';', force enclosing.
    if (value.isEmpty())
        return false;
    const QChar first = value.front();
    return value.contains(QLatin1Char(';')) || first == QLatin1Char('"') ||
           first == QLatin1Char('\'') || first == QLatin1Char('{') || first.isSpace() ||
           value.back().isSpace();
}

} // namespace

ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        // No '=' before this segment ends: either none remains or a ';' comes first. Example: in
        // "a;b=1" at i=0, the ';' at 1 precedes the '=' at 3, so "a" is rejected.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A segment without "=" may only be blank (";;" or a trailing blank).
            const qsizetype end = semicolon < 0 ? text.size() : semicolon;
            if (!text.mid(i, end - i).trimmed().isEmpty())
                throw badConnectionString(source());
            // end + 1 may pass text.size(), which ends the loop.
            i = end + 1;
            continue;
        }
        const QString key = text.mid(i, equals - i).trimmed();
        if (key.isEmpty())
            throw badConnectionString(source());
        i = equals + 1;
        // Only spaces are skipped, so a tab before a quote leaves the value unenclosed, and its
        // quotes stay in the trimmed value.
        while (i < text.size() && text[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < text.size() && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'') ||
                                text[i] == QLatin1Char('{'))) {
            value = readEnclosed(text, i);
            // After the closing mark only whitespace may come before ';' or the end, so "a='x'y"
            // is a format error.
            while (i < text.size() && text[i] != QLatin1Char(';')) {
                if (!text[i].isSpace())
                    throw badConnectionString(source());
                ++i;
            }
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, (end < 0 ? text.size() : end) - i).trimmed();
            i = end < 0 ? text.size() : end;
        }
        // Steps over the ';', or past the end when there is none.
        ++i;
        // set keeps the first position of a repeated key with the last value. Example:
        // "a=1;b=2;A=3" gives the pairs a=3 and b=2.
        result.set(key, value);
    }
    return result;
}

bool ConnectionString::contains(const QString &key) const
{
    return std::any_of(m_pairs.cbegin(), m_pairs.cend(),
                       [&](const Pair &pair) { return sameKey(pair.key, key); });
}

QString ConnectionString::value(const QString &key) const
{
    // Pairs enter only through set, which leaves one pair per key, so at most one matches.
    for (auto it = m_pairs.crbegin(); it != m_pairs.crend(); ++it) {
        if (sameKey(it->key, key))
            return it->value;
    }
    return {};
}

QString ConnectionString::value(std::initializer_list<const char *> keys) const
{
    for (const char *key : keys) {
        // contains is checked first, so an empty value under an earlier key still wins. Example:
        // "Password=;PWD=x" gives an empty value for {"Password", "PWD"}.
        if (contains(QLatin1String(key)))
            return value(QLatin1String(key));
    }
    return {};
}

void ConnectionString::set(const QString &key, const QString &value)
{
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        if (!sameKey(m_pairs[i].key, key))
            continue;
        m_pairs[i].value = value;
        // Walks back from the end so that removeAt never shifts a pair not yet checked.
        for (qsizetype j = m_pairs.size() - 1; j > i; --j) {
            if (sameKey(m_pairs[j].key, key))
                m_pairs.removeAt(j);
        }
        return;
    }
    m_pairs.append({key, value});
}

void ConnectionString::remove(const QString &key)
{
    m_pairs.removeIf([&](const Pair &pair) { return sameKey(pair.key, key); });
}

QString ConnectionString::toString() const
{
    QString text;
    for (const Pair &pair : m_pairs) {
        QString value = pair.value;
        if (needsEnclosing(value)) {
            // Only " is doubled, the rule readEnclosed applies to a value opened with ".
            value.replace(QLatin1Char('"'), QLatin1String("\"\""));
            value = QLatin1Char('"') + value + QLatin1Char('"');
        }
        text += pair.key + QLatin1Char('=') + value + QLatin1Char(';');
    }
    return text;
}

QString ConnectionString::toOdbcString() const
{
    QString text;
    for (const Pair &pair : m_pairs) {
        QString value = pair.value;
        static const QString special = QStringLiteral(" []{}(),;?*=!@");
        if (needsEnclosing(value) ||
            std::any_of(value.cbegin(), value.cend(), [](QChar c) { return special.contains(c); })) {
            // Only } is doubled inside braces, since it is the one mark that would end the value
            // early.
            value.replace(QLatin1Char('}'), QLatin1String("}}"));
            value = QLatin1Char('{') + value + QLatin1Char('}');
        }
        text += pair.key + QLatin1Char('=') + value + QLatin1Char(';');
    }
    return text;
}

} // namespace ADODB
