// The bytes of a sequential output file on their way to the disk: held in memory and handed to the
// system in one write call when the buffer is full, when the file is closed, or before anything
// reads the file, instead of one call per line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lm {

class OutputBuffer {
public:
    // Large enough for a whole puzzle page set, so a puzzle file usually goes out in one call.
    static constexpr size_t CAPACITY = 64 * 1024;

    // Collects bytes. Returns false when the buffer was full and could not be written out; errno
    // then tells why. Bytes that could not be written stay in the buffer, in order, so nothing is
    // dropped unreported and a later flush tries them again.
    bool add(int fd, std::string_view bytes);
    // Collects bytes without ever writing them out, however many: they go at the next flush.
    void hold(std::string_view bytes) { pending_.append(bytes); }
    // Writes out every byte held. Returns false (errno set) when the system took only part or
    // none of them; what it took is gone from the buffer, the rest stays.
    bool flush(int fd);
    // What is held, to be written out by the caller; clear() then forgets it.
    std::string_view held() const { return pending_; }
    void clear() { pending_.clear(); }
    bool empty() const { return pending_.empty(); }
    size_t size() const { return pending_.size(); }

private:
    std::string pending_;
};

}  // namespace lm
