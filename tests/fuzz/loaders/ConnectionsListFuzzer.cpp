// Feeds arbitrary bytes to the connections manager as a connections list file: loading never
// raises, and every lookup and change on what loaded answers or raises an automation error.
#include "connections/cConnections.h"
#include "platform/com/ComError.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

using Fenmirk::cConnection;
using Fenmirk::cConnections;

namespace {

// Runs the body and swallows only Com::ComError; any other exception escapes to the fuzzer and is
// reported, so the harness checks that failures show up only as automation errors.
template <class Body>
void tolerant(Body &&body)
{
    try {
        body();
    } catch (const Com::ComError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Each run truncates and rewrites list.xml in the shared folder, so the loader sees only this
    // input.
    const QString path = Fuzz::inputFile(QStringLiteral("list.xml"), data, size);
    cConnections list;
    // Load is not wrapped, so any exception it raises, including an automation error, ends the run
    // as a failure.
    list.Load(path);
    QStringList names;
    for (const auto &connection : list.GetConnections()) {
        // A name is collected only when GetName answers; the change steps below replay these
        // names, duplicates included.
        tolerant([&] { names.append(connection->GetName()); });
        tolerant([&] { (void)connection->GetDescription(); });
        tolerant([&] { (void)connection->GetCnnString(); });
    }
    (void)list.DuplicateNames();
    // With no connections document to change or write back, the remaining steps have nothing to
    // act on.
    if (!list.GetConnectionsXML())
        return 0;
    Xml::Document added;
    if (!added.loadXML(QStringLiteral("<Connection><Name/><Description/><CnnString/></Connection>")))
        __builtin_trap();
    // One connection with empty Name, Description and CnnString is reused and renamed for each
    // loaded name, so ReplaceConnection sees the same object under every name in turn.
    auto connection = std::make_shared<cConnection>();
    connection->SetXMLData(added.documentElement());
    for (const QString &name : names) {
        tolerant([&] { (void)list.ExistName(name); });
        connection->SetName(name);
        tolerant([&] { list.ReplaceConnection(connection); });
    }
    // Replacing under "new" and then deleting "new" runs add and remove on the loaded list; if the
    // input already held "new", that entry is the one removed.
    connection->SetName(QStringLiteral("new"));
    tolerant([&] { list.ReplaceConnection(connection); });
    tolerant([&] { list.DeleteItem(QStringLiteral("new")); });
    Xml::Document again;
    // Whatever the changes left must serialize to text that loads again, or the run traps.
    if (!again.loadXML(list.GetConnectionsXML().xml()))
        __builtin_trap();
    return 0;
}
