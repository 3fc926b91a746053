#pragma once

#include <QString>
#include <exception>
#include <string>

namespace Com {

// An automation error: what every member of the suite raises and what callers trap.
class ComError : public std::exception {
public:
    ComError(qint32 number, QString description, QString source = {},
             QString helpFile = {}, qint32 helpContext = 0);

    qint32 number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    const QString &helpFile() const { return m_helpFile; }
    qint32 helpContext() const { return m_helpContext; }

    void setDescription(const QString &description);
    void setSource(const QString &source);
    // Appends a procedure's label (" Class.Member() ") to the source: the error trail.
    void appendSource(QStringView label);

    const char *what() const noexcept override { return m_what.c_str(); }

private:
    void refreshWhat();

    qint32 m_number;
    QString m_description;
    QString m_source;
    QString m_helpFile;
    qint32 m_helpContext;
    std::string m_what;
};

} // namespace Com
