#pragma once

namespace AdoScript {

// Lets scripts make "ADODB.Connection" and "ADODB.Recordset" (CreateObject, new ActiveXObject)
// over the data access layer. Safe to call more than once.
void registerAdoScriptObjects();

} // namespace AdoScript
