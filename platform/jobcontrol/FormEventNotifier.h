#pragma once

#include <QObject>

namespace JobControl {

// The form event notifier that a job window hands its job control: the control calls
// FormModified after each change the user makes, and the window receives it as the signal of the
// same name before the call returns (receivers connect directly, on the user-interface thread).
// FormActivate asks the window to come to the front. Each operation is the signal itself.
class FormEventNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void FormActivate();
    void FormModified();
};

} // namespace JobControl
