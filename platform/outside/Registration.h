#pragma once

namespace Outside {

// Serves the outside components that are created by name: the cipher "MORVEXDataEncode.Encode".
void registerAll();

} // namespace Outside
