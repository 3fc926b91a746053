/*
 * Tests the cipher created under the name MORVEXDataEncode.Encode, with each test run under a
 * fresh temporary folder set as ILBRAND_HOME, so its key file starts out absent. Encrypt output
 * must come back through Decrypt both in this process and through a separate ENCODE_TOOL program
 * that reads stdin, in both directions. Texts without an exact "ENC1:" prefix pass through
 * unchanged, and damaged texts raise ErrBadData. The key file is also checked: it holds 32 bytes
 * with owner-only access, is refused when the group or others may use it, reports error 53 when
 * missing, ends up as one key when programs race to create it, and can be placed by an INI
 * setting.
 */
#include "platform/com/Registry.h"
#include "platform/outside/Encode.h"
#include "platform/outside/Registration.h"
#include "tests/support/ComErrorTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using MORVEXDataEncode::Encode;

namespace {

// Error number that Decrypt raises for every kind of damaged sealed text below, and also for text
// sealed under a different key.
constexpr qint32 ErrBadData = -2146893819;

// Each test gets its own system folder, hence its own key.
class EncodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asserting first stops the test before the environment is touched if the temporary folder
        // could not be made.
        ASSERT_TRUE(m_home.isValid());
        m_previous = qgetenv("ILBRAND_HOME");
        // Set on this process so that both the cipher and any child started by tool(), which
        // inherits the environment, use the same folder and key.
        qputenv("ILBRAND_HOME", m_home.path().toUtf8());
        Outside::registerAll();
    }
    void TearDown() override { qputenv("ILBRAND_HOME", m_previous); }

    static std::shared_ptr<Encode> cipher()
    {
        return Com::Registry::create<Encode>(QStringLiteral("MORVEXDataEncode.Encode"));
    }

    // Runs the second program with the same system folder; returns its output, or the error
    // text prefixed with "error: ".
    QString tool(const char *operation, const QString &input)
    {
        QProcess process;
        // The operation name goes in as the only argument; the text to process goes in on stdin,
        // and closing the channel marks its end so the tool can finish.
        process.start(QStringLiteral(ENCODE_TOOL), {QString::fromLatin1(operation)});
        process.write(input.toUtf8());
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        // A nonzero exit returns stderr with the "error: " prefix, which the damaged-text and
        // missing-key checks match against.
        if (process.exitCode() != 0)
            return QStringLiteral("error: ") + QString::fromUtf8(process.readAllStandardError());
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static Com::ComError decryptError(const QString &text)
    {
        return TestSupport::errorOf([&] { cipher()->Decrypt(text); });
    }

    QTemporaryDir m_home;
    QByteArray m_previous;
};

const QStringList &samples()
{
    // Built once: an empty text, short ASCII, a connection string, non-ASCII, 4096 characters, and
    // markup, quote and CRLF characters that any encoding must carry through.
    static const QStringList texts = {
        QString(),
        QStringLiteral("pwd"),
        QStringLiteral("Provider=SQLite;Data Source=a b.db;"),
        QStringLiteral("contraseña ✓ 密码"),
        QStringLiteral("x").repeated(4096),
        QStringLiteral("a]]>b \"quoted\" 'single' <tag> & \r\n tail "),
    };
    return texts;
}

} // namespace

TEST_F(EncodeTest, RoundTripsWithinAndAcrossProcesses)
{
    // The sealed form must be one line: "ENC1:" followed only by base64 characters.
    static const QRegularExpression oneLine(QStringLiteral("^ENC1:[A-Za-z0-9+/=]+$"));
    for (const QString &plain : samples()) {
        SCOPED_TRACE(plain.left(40).toStdString());
        const QString sealed = cipher()->Encrypt(plain);
        EXPECT_TRUE(oneLine.match(sealed).hasMatch()) << sealed.toStdString();
        EXPECT_NE(sealed, plain);
        // Two encryptions of the same text must differ.
        EXPECT_NE(cipher()->Encrypt(plain), sealed) << "the nonce must differ per call";
        EXPECT_EQ(cipher()->Decrypt(sealed), plain);
        // Crossing processes in both directions shows the tool and this process read the same key
        // file.
        EXPECT_EQ(tool("decrypt", sealed), plain);
        EXPECT_EQ(cipher()->Decrypt(tool("encrypt", plain)), plain);
    }
}

TEST_F(EncodeTest, EmptyAndPlainTextsComeBackUnchanged)
{
    // Lowercase, a leading space and a bare "ENC" all lack the exact case-sensitive prefix, so
    // Decrypt returns them as given.
    for (const QString &text : {QString(), QStringLiteral("secret"), QStringLiteral("enc1:abc"),
                                QStringLiteral(" ENC1:abc"), QStringLiteral("ENC")}) {
        EXPECT_EQ(cipher()->Decrypt(text), text) << text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(MORVEXDataEncode::keyFilePath()))
        << "texts that were never enciphered need no key";
}

TEST_F(EncodeTest, TamperedTextsRaiseAClearError)
{
    const QString sealed = cipher()->Encrypt(QStringLiteral("the proxy password"));
    QString flipped = sealed;
    const qsizetype at = flipped.size() / 2;
    // Swaps the middle character for another base64 letter, 'A' or 'B', so the text still decodes
    // and the failure must come from checking its content.
    flipped[at] = flipped[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // Besides the flip: four characters cut off the end, an empty body, a non-base64 body, and
    // four extra characters appended.
    const QStringList damaged = {flipped, sealed.left(sealed.size() - 4), QStringLiteral("ENC1:"),
                                 QStringLiteral("ENC1:not base64!"), sealed + QStringLiteral("AAAA")};
    for (const QString &text : damaged) {
        const Com::ComError error = decryptError(text);
        EXPECT_EQ(error.number(), ErrBadData) << text.toStdString();
        EXPECT_TRUE(error.description().contains(QStringLiteral("damaged")));
        // The message must not echo the plaintext.
        EXPECT_FALSE(error.description().contains(QStringLiteral("proxy password")));
        EXPECT_TRUE(error.source().startsWith(QStringLiteral("MORVEXDataEncode.Encode")));
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" Encode.Decrypt() ")));
    }
    EXPECT_TRUE(tool("decrypt", flipped).startsWith(QStringLiteral("error: The enciphered text")));
}

TEST_F(EncodeTest, KeyFileIsMadeOnceWithOwnerOnlyAccess)
{
    const QString path = MORVEXDataEncode::keyFilePath();
    EXPECT_EQ(path, QDir(m_home.path()).filePath(QStringLiteral("cipher.key")));
    const QString sealed = cipher()->Encrypt(QStringLiteral("x"));
    QFile key(path);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray bytes = key.readAll();
    EXPECT_EQ(bytes.size(), 32);
    // ReadUser and WriteUser appear because Qt also reports the running user's access, and that
    // user owns the file.
    EXPECT_EQ(key.permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    key.close();
    cipher()->Encrypt(QStringLiteral("y"));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // The second Encrypt reads the existing key rather than writing a new one.
    EXPECT_EQ(key.readAll(), bytes) << "a later use keeps the key";
    key.close();

    // Without the key file, deciphering says the key is missing, and where, and makes none.
    ASSERT_TRUE(QFile::remove(path));
    const Com::ComError missing = decryptError(sealed);
    EXPECT_EQ(missing.number(), 53);
    EXPECT_TRUE(missing.description().contains(path)) << missing.description().toStdString();
    EXPECT_TRUE(missing.description().contains(QStringLiteral("missing")));
    // Checked after both the in-process Decrypt and the tool's, so neither creates a key while
    // only deciphering.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(tool("decrypt", sealed).contains(QStringLiteral("is missing")));
    EXPECT_FALSE(QFileInfo::exists(path));

    // Another key cannot read it.
    cipher()->Encrypt(QStringLiteral("z"));
    EXPECT_EQ(decryptError(sealed).number(), ErrBadData);
}

// A key file that its group or others may read or write is refused, by both members, with
// the file and the fix named.
TEST_F(EncodeTest, KeyFileOpenToOthersIsRefused)
{
    const QString path = MORVEXDataEncode::keyFilePath();
    const QString sealed = cipher()->Encrypt(QStringLiteral("x"));
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct {
        const char *name;
        QFileDevice::Permissions permissions;
    } cases[] = {
        {"group may read", owner | QFileDevice::ReadGroup},
        {"group may write", owner | QFileDevice::WriteGroup},
        {"others may read", owner | QFileDevice::ReadOther},
        {"others may write", owner | QFileDevice::WriteOther},
        {"owner only, read-only", QFileDevice::ReadOwner},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions)) << c.name;
        // Only the owner-read-only case is not open to others; there both operations must succeed.
        const bool open = c.permissions != QFileDevice::ReadOwner;
        for (const char *operation : {"encrypt", "decrypt"}) {
            // Starts at number 0 so that a call that raises nothing reads as 0 below.
            Com::ComError error(0, {});
            try {
                if (operation == std::string_view("encrypt"))
                    cipher()->Encrypt(QStringLiteral("y"));
                else
                    EXPECT_EQ(cipher()->Decrypt(sealed), QStringLiteral("x"));
            } catch (const Com::ComError &e) {
                error = e;
            }
            if (open) {
                EXPECT_EQ(error.number(), 70) << c.name << " " << operation;
                EXPECT_TRUE(error.description().contains(path)) << error.description().toStdString();
                EXPECT_TRUE(error.description().contains(QStringLiteral("chmod 600")));
            } else {
                EXPECT_EQ(error.number(), 0) << c.name << " " << operation;
            }
        }
    }
}

TEST_F(EncodeTest, ProgramsStartingTogetherShareOneKey)
{
    std::vector<std::unique_ptr<QProcess>> programs;
    // All six processes start before any is awaited, so they race to create the key on first use;
    // each seals its own index.
    for (int i = 0; i < 6; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(QStringLiteral(ENCODE_TOOL), {QStringLiteral("encrypt")});
        programs.back()->write(QByteArray::number(i));
        programs.back()->closeWriteChannel();
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(programs[i]->waitForFinished(30000));
        // All six decrypt here only if they ended up with one shared key.
        EXPECT_EQ(cipher()->Decrypt(QString::fromUtf8(programs[i]->readAllStandardOutput())),
                  QString::number(i));
    }
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files), QStringList{QStringLiteral("cipher.key")})
        << "no temporary key file is left behind";
}

TEST_F(EncodeTest, KeyFilePathIsASetting)
{
    {
        // Scoped so the QSettings object is destroyed, writing the file, before the cipher reads
        // it.
        QSettings ini(QDir(m_home.path()).filePath(QStringLiteral("MORVEXDataEncode.ini")),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("Encode/KeyFile"), QStringLiteral("keys\\suite.key"));
    }
    // The backslash path is read relative to the home folder and comes back with forward slashes.
    const QString expected = QDir(m_home.path()).filePath(QStringLiteral("keys/suite.key"));
    EXPECT_EQ(MORVEXDataEncode::keyFilePath(), expected);
    const QString sealed = cipher()->Encrypt(QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo::exists(expected));
    EXPECT_EQ(tool("decrypt", sealed), QStringLiteral("x"));

    // A file that holds no key is named in the error.
    QFile broken(expected);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("short");
    broken.close();
    // Owner-only access keeps the permission check from refusing the file first, so the error
    // comes from the short content.
    ASSERT_TRUE(broken.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const Com::ComError error = decryptError(sealed);
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.description().contains(expected)) << error.description().toStdString();
}
