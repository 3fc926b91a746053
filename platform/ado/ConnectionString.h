#pragma once

#include <QList>
#include <QString>

namespace ADODB {

// An OLE DB connection string: "key=value" pairs separated by ";". Keys are trimmed and
// compared without regard to case; a value may be quoted with " or ' (a doubled quote inside
// stands for one) or braced {…} (a doubled } inside stands for one); a later duplicate key wins.
// Unknown keys and their order are kept, so that an edit loses no option it does not show.
class ConnectionString {
public:
    struct Pair {
        QString key;
        QString value;
    };

    ConnectionString() = default;

    // Raises the format error (never quoting the text) on an unclosed quote or brace, text
    // after a closing quote, or a pair without "=" or without a key.
    static ConnectionString parse(const QString &text);

    bool contains(const QString &key) const;
    // The value of the last pair with this key; empty when there is none.
    QString value(const QString &key) const;
    // The value of the first of these keys that is present.
    QString value(std::initializer_list<const char *> keys) const;
    // Sets the value in place of the key's pairs (appended when new).
    void set(const QString &key, const QString &value);
    void remove(const QString &key);
    const QList<Pair> &pairs() const { return m_pairs; }

    // "key=value;" pairs in order; values that need it are quoted with ".
    QString toString() const;
    // The same in ODBC form: values with blanks or ODBC's special characters are braced.
    QString toOdbcString() const;

private:
    QList<Pair> m_pairs;
};

} // namespace ADODB
