#pragma once

#include <QString>

// The cipher component that keeps stored secrets (proxy password, connection strings)
// out of plain sight. Created by ProgID "MORVEXDataEncode.Encode"; a new instance serves one
// operation.
namespace MORVEXDataEncode {

// Authenticated encryption (XChaCha20-Poly1305) under a 32-byte key kept in a key file of the
// system folder. The key file's path is the setting "Encode/KeyFile" of "MORVEXDataEncode.ini"
// in the system folder (relative paths are taken from the system folder); without it the key
// is "cipher.key" there. A missing key file is made, with mode 0600, the first time a text is
// enciphered, so every program of one system folder shares the key. Deciphering without the
// key file raises that it is missing (and where it is expected); a key file that its group or
// others may read or write is refused.
class Encode {
public:
    virtual ~Encode() = default;

    // "ENC1:" followed by one line of base64 (nonce, ciphertext, tag). Every call gives a
    // different text for the same input.
    virtual QString Encrypt(const QString &text);
    // The plain text. "" gives ""; a text without the "ENC1:" prefix was never enciphered and
    // comes back unchanged; a prefixed text that fails authentication (changed, cut, or made
    // with another key) raises.
    virtual QString Decrypt(const QString &text);
};

// The prefix that marks enciphered text.
inline constexpr char16_t EncodePrefix[] = u"ENC1:";

// The key file in use: the setting, or "cipher.key" in the system folder.
QString keyFilePath();

} // namespace MORVEXDataEncode
