/*
 * Saves a box's own read-only setting when a cut begins. A cut forces read-only, and a later uncut
 * text gets the saved setting back.
 */
#include "platform/widgets/KeptText.h"

#include "platform/com/ShownText.h"

namespace Widgets {

KeptText::KeptText() : m_note(Com::defaultCutNote()) {}

bool KeptText::take(const QString &text, bool cut, bool readOnly)
{
    if (!m_cut)
        m_readOnly = readOnly;
    m_cut = cut;
    m_whole = cut ? text : QString();
    return cut || m_readOnly;
}

} // namespace Widgets
