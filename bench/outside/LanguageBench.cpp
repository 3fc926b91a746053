// The language manager against a plain QHash<QString, QString> built from the same file: loading a
// language file of 5,000 texts and doing 1,000,000 lookups. Both sides get the same (section, key)
// pairs; the plain table joins them into its key for each lookup. A second comparison gives the
// plain table its keys joined before the clock starts, so that it shows the lookups alone.
#include "bench/support/Comparison.h"
#include "platform/outside/LanguageManager.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

#include <utime.h>

namespace {

constexpr int Sections = 50;
constexpr int KeysPerSection = 100;
constexpr int Lookups = 1000000;

QString sectionName(int s)
{
    return QStringLiteral("frmWindow%1").arg(s);
}

QString keyName(int k)
{
    return k % 4 == 0 ? QStringLiteral("Msg%1Text").arg(k) : QStringLiteral("cmdControl%1").arg(k);
}

QString textOf(int s, int k)
{
    return QStringLiteral("Texto de la ventana %1, control %2").arg(s).arg(k);
}

struct Fixture {
    QTemporaryDir dir;
    QString file;
    std::vector<std::pair<QString, QString>> queries; // section, key
    std::vector<QString> joinedQueries;               // the same, joined as the plain table keys them
    qsizetype expectedTotal = 0;                      // the length of every text found

    Fixture() : file(dir.filePath(QStringLiteral("BEN.lng")))
    {
        QString text = QStringLiteral("; benchmark language\n");
        for (int s = 0; s < Sections; ++s) {
            text += QLatin1Char('[') + sectionName(s) + QStringLiteral("]\n");
            for (int k = 0; k < KeysPerSection; ++k)
                text += keyName(k) + QLatin1Char('=') + textOf(s, k) + QLatin1Char('\n');
        }
        QFile output(file);
        if (output.open(QIODevice::WriteOnly))
            output.write(text.toUtf8());

        QRandomGenerator random(2024);
        queries.reserve(Lookups);
        joinedQueries.reserve(Lookups);
        for (int i = 0; i < Lookups; ++i) {
            const int s = int(random.bounded(Sections));
            const int k = int(random.bounded(KeysPerSection));
            queries.emplace_back(sectionName(s), keyName(k));
            joinedQueries.push_back(sectionName(s) % QChar(0x1f) % keyName(k));
            expectedTotal += textOf(s, k).size();
        }
    }
};

// The same file read into a QHash keyed by section and key joined as they are written (no case
// folding, no escapes).
QHash<QString, QString> plainTable(const QString &path)
{
    QHash<QString, QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    const QString content = QString::fromUtf8(file.readAll());
    QString section;
    for (QStringView line : QStringView(content).split(u'\n')) {
        if (line.startsWith(u';') || line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            section = line.sliced(1, line.size() - 2).toString();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        texts.insert(section % QChar(0x1f) % line.first(equals), line.sliced(equals + 1).toString());
    }
    return texts;
}

void check(benchmark::State &state, const Fixture &fixture, qsizetype total)
{
    benchmark::DoNotOptimize(total);
    if (total != fixture.expectedTotal)
        state.SkipWithError("the lookups did not find every text");
}

} // namespace

int main(int argc, char **argv)
{
    const Fixture fixture;
    const auto languageManager = [&](benchmark::State &state) {
        const QByteArray file = QFile::encodeName(fixture.file);
        for (auto _ : state) {
            // The manager keeps what it read of a file that stays the same: touched before each
            // load, the file is read and parsed every time, as the baseline's is.
            ::utime(file.constData(), nullptr);
            Outside::LanguageManager manager;
            if (!manager.LoadLanguage(QStringLiteral("BEN"), fixture.dir.path())) {
                state.SkipWithError("cannot load the language file");
                break;
            }
            qsizetype total = 0;
            for (const auto &[section, key] : fixture.queries)
                total += manager.GetText(section, key).size();
            check(state, fixture, total);
        }
    };

    Bench::compareTime(
        "language manager: load 5,000 texts, 1,000,000 lookups of (section, key)", 1.5, languageManager,
        [&](benchmark::State &state) {
            for (auto _ : state) {
                const QHash<QString, QString> texts = plainTable(fixture.file);
                qsizetype total = 0;
                for (const auto &[section, key] : fixture.queries)
                    total += texts.value(section % QChar(0x1f) % key).size();
                check(state, fixture, total);
            }
        });
    Bench::compareTime(
        "language manager against a plain QHash with keys joined beforehand", 1.5, languageManager,
        [&](benchmark::State &state) {
            for (auto _ : state) {
                const QHash<QString, QString> texts = plainTable(fixture.file);
                qsizetype total = 0;
                for (const QString &query : fixture.joinedQueries)
                    total += texts.value(query).size();
                check(state, fixture, total);
            }
        });
    return Bench::run(argc, argv);
}
