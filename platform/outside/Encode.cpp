/*
 * Enciphers and deciphers texts with libsodium's XChaCha20-Poly1305 under a key read from a key
 * file, with each library call made through sodium(source()). Encrypt loads the key, making the
 * file first when it is missing, seals the UTF-8 text under a fresh random nonce with the prefix
 * bytes as associated data, and returns the prefix followed by base64 of nonce, ciphertext and
 * tag. Decrypt reverses this, but it never makes a key file. The key lives only in a Key, which
 * wipes its bytes when it goes. A new key file is written under a temporary name and linked into
 * place, so readers see either no key or a whole one.
 */
#include "platform/outside/Encode.h"

#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/outside/SodiumLibrary.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MORVEXDataEncode {

namespace {

// "Bad Data.": what the platform's cryptography reports for a text that fails authentication.
constexpr qint32 ErrBadData = -2146893819;

// Libsodium fixes these sizes at 32, 24 and 16 bytes. A 5-byte text therefore seals to 24 + 5 + 16
// = 45 bytes, which is 60 base64 characters after the prefix.
constexpr std::size_t KeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t NonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const QString &source()
{
    static const QString name = QStringLiteral("MORVEXDataEncode.Encode");
    return name;
}

const QByteArray &prefixBytes()
{
    // The prefix is ASCII, so its Latin-1 bytes number as many as its characters (5). Decrypt uses
    // that size as the offset of the base64 text, and both methods pass these bytes as associated
    // data, so the tag also covers the prefix.
    static const QByteArray bytes = QString::fromUtf16(EncodePrefix).toLatin1();
    return bytes;
}

// The key, wiped from memory when it goes; made only once the library is open.
struct Key {
    std::array<unsigned char, KeyBytes> bytes{};
    Key() = default;
    // Copying is deleted so that no second copy of the key bytes can outlive the one that is
    // wiped.
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    ~Key() { sodium(source()).memzero(bytes.data(), bytes.size()); }
};

QString errnoText()
{
    // This reads errno when it is called, so every path that runs close or unlink first restores
    // errno before it calls keyFileError.
    return QString::fromLocal8Bit(std::strerror(errno));
}

Com::ComError keyFileError(const QString &what, const QString &path)
{
    return Com::ComError(Com::ErrPathFileAccess,
                         QStringLiteral("%1 the key file \"%2\": %3").arg(what, path, errnoText()),
                         source());
}

// Writes a new random key beside `path` with mode 0600 and links it into place. When another
// program made the key in the meantime, its key wins and ours is dropped.
void makeKeyFile(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // QDir::mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder))
        throw Com::ComError(Com::ErrPathNotFound,
                            QStringLiteral("Cannot make the folder \"%1\" for the key file.").arg(folder),
                            source());
    // The temporary file sits in the key's own folder, which link needs. Mkostemp fills in the
    // XXXXXX in place, so temp then names the file it made.
    QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw keyFileError(QStringLiteral("Cannot make"), path);
    Key key;
    sodium(source()).randomBytes(key.bytes.data(), key.bytes.size());
    // The && stops at the first step that fails, so errno holds that step's reason. Fsync runs
    // before link so that the key is on disk before it appears under its name.
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, key.bytes.data(), key.bytes.size()) ==
                             static_cast<ssize_t>(key.bytes.size()) &&
                         ::fsync(fd) == 0;
    // Close may change errno, so the write's reason is kept first.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        errno = savedErrno;
        throw keyFileError(QStringLiteral("Cannot write"), path);
    }
    // Unlike rename, link fails with EEXIST instead of replacing an existing file. A key that
    // another program linked first therefore stays, and loadKey then reads that key.
    const bool linked = ::link(temp.constData(), QFile::encodeName(path).constData()) == 0;
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (!linked && linkErrno != EEXIST) {
        errno = linkErrno;
        throw keyFileError(QStringLiteral("Cannot make"), path);
    }
}

// The key of the key file. A missing file is made only to encipher (`make`): deciphering
// without it can only fail, and a new key would hide that the old one is gone. A key that
// others may read or change is no secret and is refused.
void loadKey(Key &key, bool make)
{
    const QString path = keyFilePath();
    if (!QFileInfo::exists(path)) {
        if (!make)
            throw Com::ComError(Com::ErrFileNotFound,
                                QStringLiteral("The key file \"%1\" is missing: enciphered values "
                                               "cannot be read without the key they were made "
                                               "with. Put the key file back there, or set KeyFile "
                                               "under [Encode] in MORVEXDataEncode.ini to where it "
                                               "is.")
                                    .arg(path),
                                source());
        makeKeyFile(path);
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw keyFileError(QStringLiteral("Cannot read"), path);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int statErrno = errno;
        ::close(fd);
        errno = statErrno;
        throw keyFileError(QStringLiteral("Cannot read"), path);
    }
    // Any group or other bit is refused. For example, mode 0640 has 040 set and fails, while 0600
    // passes; the message shows the mode as four octal digits.
    if (status.st_mode & (S_IRWXG | S_IRWXO)) {
        ::close(fd);
        throw Com::ComError(Com::ErrPermissionDenied,
                            QStringLiteral("The key file \"%1\" may be used by others than its "
                                           "owner (mode %2); make it readable by its owner "
                                           "only: chmod 600 \"%1\"")
                                .arg(path)
                                .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0')),
                            source());
    }
    unsigned char extra = 0;
    const ssize_t got = ::read(fd, key.bytes.data(), key.bytes.size());
    // A second read of one byte tells a longer file from an exact one. A 33-byte file gives got 32
    // and more 1, and a 31-byte file gives got 31; both raise.
    const ssize_t more = got == static_cast<ssize_t>(key.bytes.size()) ? ::read(fd, &extra, 1) : 0;
    ::close(fd);
    if (got != static_cast<ssize_t>(key.bytes.size()) || more != 0)
        throw Com::ComError(ErrBadData,
                            QStringLiteral("The key file \"%1\" does not hold a key of %2 bytes.")
                                .arg(path)
                                .arg(KeyBytes),
                            source());
}

} // namespace

QString keyFilePath()
{
    const QString folder = Fs::GetSpecialFolder(Fs::WindowsFolder);
    const QSettings settings(QDir(folder).filePath(QStringLiteral("MORVEXDataEncode.ini")),
                             QSettings::IniFormat);
    const QString setting = Fs::nativePath(settings.value(QStringLiteral("Encode/KeyFile")).toString());
    // A relative setting is taken from the system folder, while an absolute one is kept as it
    // stands.
    return QDir(folder).absoluteFilePath(setting.isEmpty() ? QStringLiteral("cipher.key") : setting);
}

QString Encode::Encrypt(const QString &text)
{
    return Com::trail(u" Encode.Encrypt() ", [&] {
        // The library is opened before the Key is made, as the Key's rule above requires.
        const SodiumLibrary &library = sodium(source());
        Key key;
        loadKey(key, true);
        const QByteArray plain = text.toUtf8();
        // The buffer is laid out as nonce, then ciphertext, then tag.
        QByteArray sealed(static_cast<qsizetype>(NonceBytes + plain.size() + TagBytes), Qt::Uninitialized);
        auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
        // A fresh random nonce on each call is what makes the same text encipher differently every
        // time.
        library.randomBytes(nonce, NonceBytes);
        unsigned long long sealedLength = 0;
        // The ciphertext and tag are written straight after the nonce, filling the rest of
        // `sealed`.
        library.encrypt(
            nonce + NonceBytes, &sealedLength, reinterpret_cast<const unsigned char *>(plain.constData()),
            static_cast<unsigned long long>(plain.size()),
            reinterpret_cast<const unsigned char *>(prefixBytes().constData()),
            static_cast<unsigned long long>(prefixBytes().size()), nullptr, nonce, key.bytes.data());
        return QString::fromUtf16(EncodePrefix) + QString::fromLatin1(sealed.toBase64());
    });
}

QString Encode::Decrypt(const QString &text)
{
    return Com::trail(u" Encode.Decrypt() ", [&] {
        // The comparison is case-sensitive. Any text without the prefix, the empty text included,
        // comes back as it was.
        if (!text.startsWith(QStringView(EncodePrefix)))
            return text;
        // Bad base64, a short text and a failed tag all raise the same error.
        const auto damaged = [] {
            return Com::ComError(ErrBadData,
                                 QStringLiteral("The enciphered text is damaged or was made with "
                                                "another key."),
                                 source());
        };
        // Decoding aborts on any character outside base64, which makes `decoded` false.
        const auto decoded = QByteArray::fromBase64Encoding(
            text.mid(prefixBytes().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The length is checked before the key is loaded, so a damaged text raises even when the
        // key file is missing. "ENC1:" alone decodes to 0 bytes, which is fewer than 40.
        if (!decoded || decoded.decoded.size() < static_cast<qsizetype>(NonceBytes + TagBytes))
            throw damaged();
        const SodiumLibrary &library = sodium(source());
        Key key;
        loadKey(key, false);
        const QByteArray &sealed = decoded.decoded;
        const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
        // The plain text is the sealed length less nonce and tag: 45 bytes give 5.
        QByteArray plain(sealed.size() - static_cast<qsizetype>(NonceBytes + TagBytes), Qt::Uninitialized);
        unsigned long long plainLength = 0;
        // The length passed covers ciphertext and tag. Any change to them, to the nonce or to the
        // prefix makes the tag check fail.
        if (library.decrypt(
                reinterpret_cast<unsigned char *>(plain.data()), &plainLength, nullptr,
                nonce + NonceBytes, static_cast<unsigned long long>(sealed.size()) - NonceBytes,
                reinterpret_cast<const unsigned char *>(prefixBytes().constData()),
                static_cast<unsigned long long>(prefixBytes().size()), nonce, key.bytes.data()) != 0)
            throw damaged();
        return QString::fromUtf8(plain);
    });
}

} // namespace MORVEXDataEncode
