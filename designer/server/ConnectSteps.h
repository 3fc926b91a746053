#pragma once

#include <QString>
#include <QStringList>

// The steps of the connection dialog that need no window: the URL it sends and records, the
// lines of its log, and the known-server list it adds a new URL to.
namespace Halvane::ConnectSteps {

// The URL as typed, made the form that is sent and stored: blanks around it dropped, lower case,
// every "\" turned into "/", and every trailing "/" removed.
QString normaliseUrl(const QString &typed);

// A URL the dialog sends: one that begins with "http://". A secure connection is chosen by the
// connection settings, not by the URL.
bool isCompleteUrl(const QString &url);

// What an attempt adds to the log before it connects: the progress text on a line of its own,
// preceded by a line of 90 "-" unless the log (trimmed of blanks) is still empty. Lines end with
// CR LF.
QString attemptLines(const QString &log, const QString &progress);

// What a failed attempt adds to the log: "Error: ", "Description: " and "Source: " lines, with
// no line end after the source.
QString failureLines(const QString &number, const QString &description, const QString &source);

// The text with every occurrence of the user's name and password masked, so that an error a
// server worded with them never reaches the log box, the error log or a box.
QString withoutCredentials(QString text, const QString &user, const QString &password);

// True when one of the listed URLs, trimmed and in lower case, is the URL trimmed and in lower
// case.
bool listsServer(const QStringList &listed, const QString &url);

// The URLs of the known-server list of the settings file, in list order; none when the file has
// no list.
QStringList knownServers();

// Appends the URL to the known-server list of the settings file and writes the file. Fails,
// writing nothing, when the file has no list.
void recordServer(const QString &url);

} // namespace Halvane::ConnectSteps
