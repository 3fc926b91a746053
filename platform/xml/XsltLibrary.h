#pragma once

#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

// libxslt and libexslt, opened on the first transformation rather than linked: every library of
// the suite parses XML, few runs ever transform it.
namespace Xml::detail {

struct XsltLibrary {
    decltype(&xsltParseStylesheetDoc) parseStylesheetDoc = nullptr;
    decltype(&xsltFreeStylesheet) freeStylesheet = nullptr;
    decltype(&xsltNewTransformContext) newTransformContext = nullptr;
    decltype(&xsltFreeTransformContext) freeTransformContext = nullptr;
    decltype(&xsltNewSecurityPrefs) newSecurityPrefs = nullptr;
    decltype(&xsltFreeSecurityPrefs) freeSecurityPrefs = nullptr;
    decltype(&xsltSetSecurityPrefs) setSecurityPrefs = nullptr;
    decltype(&xsltSetCtxtSecurityPrefs) setCtxtSecurityPrefs = nullptr;
    // The check that refuses, to be set for an option.
    decltype(&xsltSecurityForbid) securityForbid = nullptr;
    decltype(&xsltApplyStylesheetUser) applyStylesheetUser = nullptr;
    decltype(&xsltSaveResultToString) saveResultToString = nullptr;
};

// The libraries' functions, opened once for the process and kept, with EXSLT registered, libxslt's
// messages going to the current capture and, by default, no file or network reached. Raises
// "The transformation failed" with the loader's reason when they are missing.
const XsltLibrary &xslt();

} // namespace Xml::detail
