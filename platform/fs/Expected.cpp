#include "platform/fs/Expected.h"

#include <utility>

namespace Fs {

Expected Expected::noFile()
{
    return Expected(Case::NoFile);
}

Expected Expected::state(const SeenFile &seen)
{
    return Expected(Case::State, seen);
}

Expected Expected::anything()
{
    return Expected(Case::Anything);
}

Expected &Expected::makingWay(std::function<void()> step)
{
    m_makeWay = std::move(step);
    return *this;
}

void Expected::makeWay() const
{
    if (m_makeWay)
        m_makeWay();
}

bool Expected::matches(int fd) const
{
    switch (m_case) {
    case Case::NoFile:
        return fd < 0;
    case Case::State:
        return fd >= 0 && m_seen->stillAt(fd);
    case Case::Anything:
        break;
    }
    return true;
}

} // namespace Fs
