#pragma once

#include <QString>

namespace TestSupport {

// Makes every rename onto `target` (by that path, through rename or renameat2) fail with `error`
// in this process, as a system that refuses it would, until `target` is set back to "". Every
// rename of a test program linked with this library (ilb_test_failing_rename) passes through it.
void failRenamesOnto(const QString &target, int error);

} // namespace TestSupport
