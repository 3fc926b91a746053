#pragma once

#include <string>

namespace Bench {

// A baseline's file write done the way the product must write a document: a temporary file
// beside the target, its data flushed to the disk, then renamed over the target.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile(); // removes the temporary file when not committed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // The temporary file's descriptor; -1 when it could not be made.
    int fd() const { return m_fd; }
    bool write(const char *data, size_t size);
    // Flushes, closes and renames; false when any step failed.
    bool commit();

private:
    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
};

} // namespace Bench
