#pragma once

namespace Soap {

// Serves the HTTP SOAP client under "MSSOAP.SoapClient".
void registerAll();

} // namespace Soap
