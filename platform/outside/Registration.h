#pragma once

namespace Outside {

// Serves the outside components that are created by name: the cipher "MORVEXDataEncode.Encode" and the
// code colourer "Brisvold.Engine".
void registerAll();

} // namespace Outside
