/*
 * Loads libxslt and libexslt at run time, resolves the functions the transformation code calls,
 * and sets the libraries up once for the process. open resolves every symbol before calling any of
 * them. It then registers EXSLT, routes libxslt's generic messages to onXsltMessage, and installs
 * default security prefs that forbid file and network access. xslt keeps that outcome in a static
 * and, when the open failed, raises the loader's reason on every call.
 */
#include "platform/xml/XsltLibrary.h"

#include "platform/com/RuntimeLibrary.h"
#include "platform/xml/Parser.h"
#include "platform/xml/Support.h"

#include <libexslt/exslt.h>

namespace Xml::detail {

namespace {

Com::OpenedLibrary<XsltLibrary> open()
{
    Com::RuntimeLibrary xsltLibrary(QStringLiteral("xslt"), 1, QStringLiteral("libxslt"));
    XsltLibrary api;
    // These three are needed only during setup, so they are local variables rather than members of
    // XsltLibrary.
    decltype(&xsltSetGenericErrorFunc) setGenericErrorFunc = nullptr;
    decltype(&xsltGetDefaultSecurityPrefs) getDefaultSecurityPrefs = nullptr;
    decltype(&xsltSetDefaultSecurityPrefs) setDefaultSecurityPrefs = nullptr;
    xsltLibrary.resolve(api.parseStylesheetDoc, "xsltParseStylesheetDoc");
    xsltLibrary.resolve(api.freeStylesheet, "xsltFreeStylesheet");
    xsltLibrary.resolve(api.newTransformContext, "xsltNewTransformContext");
    xsltLibrary.resolve(api.freeTransformContext, "xsltFreeTransformContext");
    xsltLibrary.resolve(api.newSecurityPrefs, "xsltNewSecurityPrefs");
    xsltLibrary.resolve(api.freeSecurityPrefs, "xsltFreeSecurityPrefs");
    xsltLibrary.resolve(api.setSecurityPrefs, "xsltSetSecurityPrefs");
    xsltLibrary.resolve(api.setCtxtSecurityPrefs, "xsltSetCtxtSecurityPrefs");
    xsltLibrary.resolve(api.securityForbid, "xsltSecurityForbid");
    xsltLibrary.resolve(api.applyStylesheetUser, "xsltApplyStylesheetUser");
    xsltLibrary.resolve(api.saveResultToString, "xsltSaveResultToString");
    xsltLibrary.resolve(setGenericErrorFunc, "xsltSetGenericErrorFunc");
    xsltLibrary.resolve(getDefaultSecurityPrefs, "xsltGetDefaultSecurityPrefs");
    xsltLibrary.resolve(setDefaultSecurityPrefs, "xsltSetDefaultSecurityPrefs");
    Com::RuntimeLibrary exsltLibrary(QStringLiteral("exslt"), 0, QStringLiteral("libexslt"));
    decltype(&exsltRegisterAll) registerAll = nullptr;
    exsltLibrary.resolve(registerAll, "exsltRegisterAll");
    // Nothing is called until both libraries have resolved every symbol; when both are incomplete,
    // the xslt library's failure is the one returned.
    for (const Com::RuntimeLibrary *library : {&xsltLibrary, &exsltLibrary}) {
        if (!library->complete())
            return {std::nullopt, library->failure()};
    }

    registerAll();
    setGenericErrorFunc(nullptr, onXsltMessage);
    // A second copy of this layer in the process (each shared library links its own) finds the
    // prefs already set: making new ones would only leak the first.
    if (!getDefaultSecurityPrefs()) {
        xsltSecurityPrefsPtr prefs = api.newSecurityPrefs();
        // Each of the five file, folder and network options is given securityForbid, so a
        // stylesheet run under the default prefs cannot read or write files, create folders or
        // reach the network.
        for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            api.setSecurityPrefs(prefs, option, api.securityForbid);
        setDefaultSecurityPrefs(prefs);
    }
    return xsltLibrary.opened(api);
}

} // namespace

const XsltLibrary &xslt()
{
    // The static runs open only once, even when first calls overlap; a failed open is kept as
    // well, so later calls raise again without retrying the load.
    static const Com::OpenedLibrary<XsltLibrary> opened = open();
    if (!opened.api)
        raiseInvalid(QStringLiteral("The transformation failed: %1").arg(opened.failure));
    return *opened.api;
}

} // namespace Xml::detail
