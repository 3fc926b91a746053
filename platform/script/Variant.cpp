/*
 * Copies, moves and releases Variant's union payload according to its type tag, copies shared
 * arrays before they are written, and builds and indexes ArrayData. Releasing goes through
 * releaseLast, so a long chain of nested arrays or objects is freed one level at a time rather
 * than by deep recursion.
 */
#include "platform/script/Variant.h"

#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

#include <vector>

namespace Script {

namespace {

// Releasing the last reference to an array or an object releases what it holds, which may hold
// more. Past this depth the rest waits in a list that the outermost release works through, so
// that a chain a million deep (a = Array(a) in a loop) cannot exhaust the stack.
constexpr int MaxReleaseDepth = 256;
// Per thread, because each thread's releases unwind on its own stack.
thread_local int releaseDepth = 0;
thread_local std::vector<std::shared_ptr<void>> deferred;

template <class T>
void releaseLast(std::shared_ptr<T> &held) noexcept
{
    // While another holder remains, dropping this reference frees nothing, so there is no depth to
    // count.
    if (held.use_count() != 1) {
        held.reset();
        return;
    }
    // Past the limit, ownership moves into the list and the object is freed later at depth 1.
    if (releaseDepth >= MaxReleaseDepth) {
        deferred.push_back(std::move(held));
        return;
    }
    ++releaseDepth;
    held.reset();
    // Only the outermost release drains the list. Freeing one deferred item may defer more, and
    // the loop continues until the list is empty.
    if (releaseDepth == 1) {
        while (!deferred.empty()) {
            std::shared_ptr<void> next = std::move(deferred.back());
            deferred.pop_back();
            next.reset();
        }
    }
    --releaseDepth;
}

} // namespace

void Variant::copyPayload(const Variant &other)
{
    switch (m_type) {
    case Type::String: new (&m_string) QString(other.m_string); break;
    // m_type already holds the source's tag, so the matching union member is constructed in place.
    case Type::Object: new (&m_object) std::shared_ptr<ScriptObject>(other.m_object); break;
    case Type::Array: new (&m_array) std::shared_ptr<ArrayData>(other.m_array); break;
    default: m_bits = other.m_bits; break;
    }
}

void Variant::movePayload(Variant &&other) noexcept
{
    switch (m_type) {
    // The moved-from member is destroyed, and other is set to Empty so that its destructor skips
    // release.
    case Type::String: new (&m_string) QString(std::move(other.m_string)); other.m_string.~QString(); break;
    case Type::Object:
        new (&m_object) std::shared_ptr<ScriptObject>(std::move(other.m_object));
        other.m_object.~shared_ptr();
        break;
    case Type::Array:
        new (&m_array) std::shared_ptr<ArrayData>(std::move(other.m_array));
        other.m_array.~shared_ptr();
        break;
    default: m_bits = other.m_bits; break;
    }
    other.m_type = Type::Empty;
}

void Variant::release() noexcept
{
    switch (m_type) {
    case Type::String: m_string.~QString(); break;
    case Type::Object:
        releaseLast(m_object);
        // After releaseLast the pointer is null or moved from, so destroying it frees nothing
        // more.
        m_object.~shared_ptr();
        break;
    case Type::Array:
        releaseLast(m_array);
        m_array.~shared_ptr();
        break;
    default: break;
    }
    m_type = Type::Empty;
}

ArrayData &Variant::mutableArray()
{
    // Copy on write: when another variable still shares the array, it gets a private copy before
    // any write.
    if (m_array.use_count() > 1)
        m_array = std::make_shared<ArrayData>(*m_array);
    return *m_array;
}

std::shared_ptr<ArrayData> ArrayData::make(std::vector<qint32> bounds, bool fixedSize)
{
    auto array = std::make_shared<ArrayData>();
    std::size_t total = 1;
    for (qint32 bound : bounds) {
        // A bound of -1 is allowed and gives a dimension of size 0, so the array is empty.
        // Anything lower raises 9.
        if (bound < -1)
            throw runtimeError(ErrSubscript);
        total *= static_cast<std::size_t>(bound + 1);
        // The element count is checked after every dimension, so a product above 64 Mi elements
        // raises 7 before any allocation.
        if (total > 64u * 1024u * 1024u)
            throw runtimeError(ErrOutOfMemory);
    }
    array->upper = std::move(bounds);
    // With no dimensions the array has no elements, even though total is still 1.
    array->data.resize(array->upper.empty() ? 0 : total);
    array->fixed = fixedSize;
    return array;
}

// Column-major offset: with upper {2,3} and indexes (1,2), the offset is 1·1 + 2·3 = 7.
Variant &ArrayData::at(const Variant *indexes, std::size_t count)
{
    if (count != upper.size())
        throw runtimeError(ErrSubscript);
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < count; ++d) {
        // Each index is converted to Long, so a string or Double index works here too.
        const qint32 index = toLong(indexes[d]);
        if (index < 0 || index > upper[d])
            throw runtimeError(ErrSubscript);
        offset += static_cast<std::size_t>(index) * stride;
        stride *= static_cast<std::size_t>(upper[d] + 1);
    }
    return data[offset];
}

} // namespace Script
