// The language manager against a plain QHash<QString, QString> built from the same file: loading
// a language file of 5,000 texts and doing 1,000,000 lookups of the same (section, key) pairs, side
// by side.
#include "bench/support/Comparison.h"
#include "platform/outside/LanguageManager.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QStringBuilder>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Sections = 50;
constexpr int KeysPerSection = 100;
constexpr int Lookups = 1000000;
constexpr int Rounds = 5;

QString sectionName(int s)
{
    return QStringLiteral("frmWindow%1").arg(s);
}

QString keyName(int k)
{
    return k % 4 == 0 ? QStringLiteral("Msg%1Text").arg(k) : QStringLiteral("cmdControl%1").arg(k);
}

struct Fixture {
    QTemporaryDir dir;
    std::vector<std::pair<QString, QString>> queries; // section, key
    std::vector<QString> joinedQueries;               // the same, joined beforehand

    Fixture()
    {
        QByteArray text = "; benchmark language\n";
        for (int s = 0; s < Sections; ++s) {
            text += '[' + sectionName(s).toUtf8() + "]\n";
            for (int k = 0; k < KeysPerSection; ++k)
                text += keyName(k).toUtf8() + "=Texto de la ventana " + QByteArray::number(s) + ", control " + QByteArray::number(k) + '\n';
        }
        QFile file(dir.filePath(QStringLiteral("BEN.lng")));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);

        QRandomGenerator random(2024);
        queries.reserve(Lookups);
        for (int i = 0; i < Lookups; ++i) {
            queries.emplace_back(sectionName(int(random.bounded(Sections))),
                                 keyName(int(random.bounded(KeysPerSection))));
            joinedQueries.push_back(queries.back().first % QChar(0x1f) % queries.back().second);
        }
    }
};

Fixture *fixture = nullptr;

void BM_LanguageManager(benchmark::State &state)
{
    for (auto _ : state) {
        Outside::LanguageManager manager;
        if (!manager.LoadLanguage(QStringLiteral("BEN"), fixture->dir.path())) {
            state.SkipWithError("cannot load the language file");
            break;
        }
        qsizetype total = 0;
        for (const auto &[section, key] : fixture->queries)
            total += manager.GetText(section, key).size();
        benchmark::DoNotOptimize(total);
    }
}

// The same file read into a QHash keyed by section and key joined as they are written (no case
// folding, no escapes).
QHash<QString, QString> plainTable(benchmark::State &state)
{
    QHash<QString, QString> texts;
    QFile file(fixture->dir.filePath(QStringLiteral("BEN.lng")));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the language file");
        return texts;
    }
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

// The plain table given the same (section, key) pairs: each lookup joins them (one allocation,
// through QStringBuilder).
void BM_PlainQHash(benchmark::State &state)
{
    for (auto _ : state) {
        const QHash<QString, QString> texts = plainTable(state);
        qsizetype total = 0;
        for (const auto &[section, key] : fixture->queries)
            total += texts.value(section % QChar(0x1f) % key).size();
        benchmark::DoNotOptimize(total);
    }
}

// The plain table with its keys joined before the clock starts: the lookups alone.
void BM_PlainQHashJoinedKeys(benchmark::State &state)
{
    for (auto _ : state) {
        const QHash<QString, QString> texts = plainTable(state);
        qsizetype total = 0;
        for (const QString &query : fixture->joinedQueries)
            total += texts.value(query).size();
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Fixture data;
    fixture = &data;
    Bench::compareTime("language file of 5,000 texts, 1,000,000 lookups: manager vs plain QHash", 1.5,
                       BM_LanguageManager, BM_PlainQHash);
    Bench::compareTime("the same: manager vs QHash with keys joined beforehand", 1.5, BM_LanguageManager,
                       BM_PlainQHashJoinedKeys);
    return Bench::run(argc, argv);
}
