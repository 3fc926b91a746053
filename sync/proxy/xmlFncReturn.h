#pragma once

#include <QString>

namespace Xml {
class Node;
}

// The reply envelope FncReturn of the synchronization service: its first error is raised, or
// its return value handed back as text.
namespace Dulverin::xmlFncReturn {

// Text that is not well-formed XML gives "" without an error.
QString fncReturnGetReturnValueFromString(const QString &pText);
// A null node gives "".
QString fncReturnGetReturnValue(const Xml::Node &pDoc);
// Raises the first child of /FncReturn/Errors; returns when there is none.
void fncReturnRaiseErrors(const Xml::Node &pDoc);

} // namespace Dulverin::xmlFncReturn
