/*
 * Holds one process-wide DialogRunner, which starts as MissingDialogs: each of its members throws
 * a ComError with ErrCannotCreateObject naming its dialog. install() replaces the held runner.
 */
#include "editors/DialogRunner.h"

#include "editors/Errors.h"

namespace Olmeret {

namespace {

// Stands in while no program has installed the dialogs.
class MissingDialogs : public DialogRunner {
public:
    bool ShowProperties(const std::shared_ptr<cProperties> &, const Xml::Node &, bool,
                        const QString &) override
    {
        throw unavailable(QStringLiteral("frmProperties"));
    }
    bool ShowDocumentation(Xml::Node &, const Xml::Node &) override
    {
        throw unavailable(QStringLiteral("frmDocumentation"));
    }
    bool ShowSchedule(const std::shared_ptr<cScheduler> &, const QString &) override
    {
        throw unavailable(QStringLiteral("frmSchedule"));
    }

private:
    static Com::ComError unavailable(const QString &dialog)
    {
        return Com::ComError(
            Com::ErrCannotCreateObject,
            QStringLiteral("The editor dialog %1 is not available in this program.").arg(dialog),
            errorSource);
    }
};

std::shared_ptr<DialogRunner> &installed()
{
    // A function-local static, made on first use, so current() works before any install.
    static std::shared_ptr<DialogRunner> runner = std::make_shared<MissingDialogs>();
    return runner;
}

} // namespace

DialogRunner &DialogRunner::current()
{
    return *installed();
}

void DialogRunner::install(std::shared_ptr<DialogRunner> runner)
{
    // A null runner puts MissingDialogs back, so current() never dereferences null.
    installed() = runner ? std::move(runner) : std::make_shared<MissingDialogs>();
}

} // namespace Olmeret
