// What the job and catalog documents share: saves, closes, the window's events.
#include "tests/designer/shell/DocumentBaseFixture.h"

using namespace DocumentBaseTesting;

namespace {

// A document without a job cancels its first save, then saves under a name. It then saves in
// place, and then with Save As, checking the caption, the window's caption and the notifier's
// events at each step.
TEST_F(DocumentBaseTest, ANewDocumentIsNamedByItsFirstSaveAndThenSavesInPlace)
{
    // An empty file name gives the untitled caption and no file, so the first save must ask for a
    // target.
    doc->DocLoad(1, QString());
    const QString untitled = doc->Caption();
    doc->MarkModified();

    // A cancelled dialog leaves everything as it was.
    EXPECT_FALSE(doc->DocSave(false));
    // No targets are queued, so chooseTarget returns "", which counts as a cancel; `asked` still
    // records that the dialog was shown.
    EXPECT_EQ(doc->asked, QStringList{QStringLiteral("Save")});
    EXPECT_TRUE(doc->written.isEmpty());
    EXPECT_TRUE(doc->Modified());
    EXPECT_TRUE(events.isEmpty());

    const QString first = path("first.mjf");
    doc->targets = {first};
    EXPECT_TRUE(doc->DocSave(false));
    // A save reported is one made: a document without a job writes a new job's file.
    EXPECT_EQ(contentOf(first), jobText(QString(), {}));
    EXPECT_EQ(doc->Caption(), first);
    EXPECT_EQ(doc->window.caption, first);
    EXPECT_FALSE(doc->Modified());
    // The notifier reports the rename from the untitled caption to the chosen file.
    EXPECT_EQ(events, QStringList{QStringLiteral("DocChangeCaption ") + untitled + QStringLiteral(" > ") + first});

    // Now it has a file: Save asks nothing, Save As always asks.
    doc->window.calls.clear();
    doc->asked.clear();
    events.clear();
    doc->MarkModified();
    EXPECT_TRUE(doc->DocSave(false));
    EXPECT_TRUE(doc->asked.isEmpty());
    // The first entry is the named save and the second is this in-place one, written without
    // asking.
    EXPECT_EQ(doc->written, QStringList({first, first}));
    const QString copy = path("copy.mjf");
    doc->targets = {copy};
    EXPECT_TRUE(doc->DocSaveAs());
    EXPECT_EQ(doc->asked, QStringList{QStringLiteral("Save As")});
    EXPECT_EQ(doc->Caption(), copy);
    // A save in place still raises DocChangeCaption, with the same caption before and after.
    EXPECT_EQ(events, QStringList({QStringLiteral("DocChangeCaption ") + first + QStringLiteral(" > ") + first,
                                   QStringLiteral("DocChangeCaption ") + first + QStringLiteral(" > ") + copy}));
}

TEST_F(DocumentBaseTest, ARefusedHandoverAReadOnlyTargetOrAFailedWriteKeepTheDocumentAsItWas)
{
    const QString own = path("own.mjf");
    // The file does not exist, so DocLoad marks the document as having a file but reads nothing,
    // and `job` stays null.
    doc->DocLoad(1, own);
    doc->onModified();
    ASSERT_TRUE(doc->Modified());

    // The window refuses to hand over: nothing is asked, nothing written.
    doc->handsOver = false;
    doc->targets = {path("other.mjf")};
    // With no handover, both Save and Save As return before chooseTarget, so `asked` stays empty.
    EXPECT_FALSE(doc->DocSave(false));
    EXPECT_FALSE(doc->DocSaveAs());
    EXPECT_TRUE(doc->asked.isEmpty());
    doc->handsOver = true;

    // A target read-only by its permission bits (which bind root too): the message, no write.
    const QString locked = path("locked.mjf");
    {
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The empty file is left readable only by its owner.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    doc->targets = {locked};
    EXPECT_FALSE(doc->DocSaveAs());
    // The refusal shows exactly one message box; the later check of `written` shows nothing was
    // written.
    EXPECT_EQ(boxes().size(), 1);

    // A failed write raises with the member's label and takes the caption and the file back:
    // the next Save writes to the old file without asking.
    doc->writeFails = true;
    doc->targets = {path("gone/new.mjf")};
    // The write throws error 75, and the document adds its member's label to the source before
    // passing it on.
    const Com::ComError error = errorOf([&] { doc->DocSaveAs(); });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.source().endsWith(QLatin1String(" cDocTest.cDocument_DocSaveAs() "))) << error.source().toStdString();
    EXPECT_EQ(doc->Caption(), own);
    EXPECT_EQ(doc->window.caption, own);

    doc->writeFails = false;
    doc->asked.clear();
    EXPECT_TRUE(doc->DocSave(false));
    EXPECT_TRUE(doc->asked.isEmpty());
    // Only the in-place save reached write: the read-only target and the failing one never did.
    EXPECT_EQ(doc->written, QStringList{own});
    // Refused and failed saves raised no caption event; only this save did.
    EXPECT_EQ(events, QStringList{QStringLiteral("DocChangeCaption ") + own + QStringLiteral(" > ") + own});
    EXPECT_FALSE(doc->Modified());
}

// The close table: what the question offers, what the document and its window then do.
TEST_F(DocumentBaseTest, CloseAsksForAModifiedDocumentAndOnlyAFinishedSaveLetsItGo)
{
    enum class Save { None, Done, Refused, Fails };
    // Marks a case in which no answer is queued, so no question is expected.
    const qint32 none = -1;
    const struct {
        const char *name;
        bool modified;
        bool closeApp;
        qint32 answer; // none: no question
        Save save;
        bool closed;
        // Holds the last BaUnload value the window received.
        const char *baUnload; // the window's last BaUnload, "" when not set
    } cases[] = {
        {"unmodified", false, false, none, Save::None, true, "BaUnload 0"},
        {"unmodified, application", false, true, none, Save::None, true, ""},
        {"cancel", true, false, Outside::vbCancel, Save::None, false, "BaUnload 1"},
        {"no", true, false, Outside::vbNo, Save::None, true, "BaUnload 0"},
        {"no, application", true, true, Outside::vbNo, Save::None, true, ""},
        {"yes, saved", true, false, Outside::vbYes, Save::Done, true, "BaUnload 0"},
        {"yes, saved, application", true, true, Outside::vbYes, Save::Done, true, ""},
        {"yes, refused", true, false, Outside::vbYes, Save::Refused, false, "BaUnload 1"},
        {"yes, refused, application", true, true, Outside::vbYes, Save::Refused, false, ""},
        {"yes, failing", true, false, Outside::vbYes, Save::Fails, false, ""},
    };
    // Each case gets a fresh document, so events, prompts and `written` start empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const QString file = path("job.mjf");
        doc->DocLoad(1, file);
        if (c.modified)
            doc->MarkModified();
        // A refused save is made by refusing the handover, and a failing one by a throwing write.
        doc->handsOver = c.save != Save::Refused;
        doc->writeFails = c.save == Save::Fails;
        if (c.answer != none)
            prompts->answerMsgBox(c.answer);

        // errorIfAny yields an error numbered 0 when DocClose raises nothing.
        const Com::ComError error = errorIfAny([&] { doc->DocClose(c.closeApp); });
        EXPECT_EQ(error.number() != 0, c.save == Save::Fails);
        if (error.number() != 0) {
            // The failed save's error passes up through DocClose, which adds its own label after
            // DocSave's.
            EXPECT_TRUE(error.source().endsWith(QLatin1String(" cDocTest.cDocument_DocSave()  cDocTest.cDocument_DocClose() ")))
                << error.source().toStdString();
        }

        if (c.answer == none) {
            EXPECT_TRUE(prompts->questions().isEmpty());
        } else {
            ASSERT_EQ(prompts->questions().size(), 1);
            EXPECT_TRUE(prompts->questions().first().prompt.endsWith(QStringLiteral(" '") + file + QStringLiteral("' ?")));
            // Closing the whole application offers only Yes and No; closing one document also
            // offers Cancel.
            EXPECT_EQ(prompts->questions().first().buttons,
                      (c.closeApp ? Outside::vbYesNo : Outside::vbYesNoCancel) + Outside::vbQuestion);
        }
        EXPECT_EQ(events.contains(QStringLiteral("DocDestroy K|1")), c.closed);
        EXPECT_EQ(doc->window.calls.contains(QStringLiteral("Unload")), c.closed);
        // A Yes leaves the document unloading even when the save was refused or failed and it
        // stays open.
        EXPECT_EQ(doc->Unloading(), c.closed || c.answer == Outside::vbYes);
        EXPECT_EQ(doc->Modified(), c.modified && c.save != Save::Done);
        EXPECT_EQ(doc->written.size(), c.save == Save::Done ? 1 : 0);
        const QStringList baUnload = doc->window.calls.filter(QStringLiteral("BaUnload"));
        // In the application-close cases and the failing case, no BaUnload is ever set.
        EXPECT_EQ(baUnload.isEmpty() ? QString() : baUnload.last(), QString::fromLatin1(c.baUnload));
    }
}

TEST_F(DocumentBaseTest, TheWindowsEventsAndRequestsReachTheirDocumentOrItsWindow)
{
    doc->DocLoad(1, path("job.mjf"));
    // Both activation routes notify DocActivate with the document's key.
    doc->onActivateForm();
    doc->onActivateMe();
    EXPECT_EQ(events, QStringList({QStringLiteral("DocActivate K|1"), QStringLiteral("DocActivate K|1")}));

    doc->DocShow();
    doc->ChangeSettings();
    doc->UpdateLanguages();
    EXPECT_EQ(doc->window.calls, QStringList({QStringLiteral("ShowInMain"), QStringLiteral("ChangeSettings"),
                                              QStringLiteral("UpdateLanguages")}));
    // The document was never marked modified, so DocAskSave reports nothing to save.
    EXPECT_FALSE(doc->DocAskSave(false));

    // Closing from the window: it goes, and the document with it.
    doc->onCloseForm();
    EXPECT_EQ(events.last(), QStringLiteral("DocDestroy K|1"));
    EXPECT_FALSE(doc->hasWindow);
    // With no window left, DocShow raises error 91 under its own label.
    const Com::ComError error = errorOf([&] { doc->DocShow(); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QLatin1String(" cDocTest.cDocument_DocShow() "))) << error.source().toStdString();
    EXPECT_EQ(errorOf([&] { doc->UpdateLanguages(); }).number(), 91);
}

} // namespace
