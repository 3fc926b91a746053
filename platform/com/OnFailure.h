#pragma once

namespace Com {

// Runs `work` and gives what it gives; when it throws, `undo` puts back what the failed work
// changed and the error goes on as it was thrown.
template <class Work, class Undo>
decltype(auto) onFailure(Work &&work, Undo &&undo)
{
    try {
        return work();
    } catch (...) {
        undo();
        throw;
    }
}

} // namespace Com
