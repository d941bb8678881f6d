#pragma once
// An in-memory byte stream with one position shared by reads and writes.
//
// Two kinds: a growable stream (created empty; writes past the end extend it) and a fixed-size stream
// over given bytes (writes overwrite them in place; a write that would pass the end is refused whole and
// changes nothing). The stream owns its bytes; bytes handed to the fixed-size constructor are moved in,
// not copied. The position never passes the length.
//
// Not thread-safe: one owner at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "net/byte_stream_error.h"

namespace hollin::net {

class MemoryStream {
  public:
    /// An empty growable stream.
    MemoryStream() : expandable_(true) {}
    /// A fixed-size stream over these bytes, position 0.
    explicit MemoryStream(std::vector<std::uint8_t> bytes)
        : data_(std::move(bytes)), length_(data_.size()), expandable_(false) {}

    /// A moved-from stream is empty, at position 0, and keeps its kind.
    MemoryStream(MemoryStream&& other) noexcept
        : data_(std::move(other.data_)),
          length_(std::exchange(other.length_, 0)),
          position_(std::exchange(other.position_, 0)),
          expandable_(other.expandable_) {
        other.data_.clear();
    }
    MemoryStream& operator=(MemoryStream&& other) noexcept {
        data_ = std::move(other.data_);
        other.data_.clear();
        length_ = std::exchange(other.length_, 0);
        position_ = std::exchange(other.position_, 0);
        expandable_ = other.expandable_;
        return *this;
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    bool Expandable() const { return expandable_; }
    std::size_t Length() const { return length_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return length_ - position_; }

    /// Moves the position; throws ByteStreamError beyond the end.
    void Seek(std::size_t position);
    /// Truncates or zero-extends a growable stream (the position is kept within the new length);
    /// throws ByteStreamError on a fixed-size stream.
    void SetLength(std::size_t length);

    /// Writes at the position and advances it.
    void Write(std::span<const std::uint8_t> bytes) {
        if (bytes.empty()) return;
        std::memcpy(Claim(bytes.size()).data(), bytes.data(), bytes.size());
    }

    /// Makes room for `count` bytes at the position (refused on a fixed-size stream as a write would be),
    /// advances past them and returns them for the caller to fill before the stream is used again.
    std::span<std::uint8_t> Claim(std::size_t count) {
        const std::size_t start = position_;
        const std::size_t end = start + count;
        if (end > length_) {
            if (end > data_.size()) Grow(end);
            length_ = end;
        }
        position_ = end;
        return {data_.data() + start, count};
    }

    /// Throws the refusal that a write of `count` bytes at the position would meet, writing nothing.
    void RequireRoom(std::size_t count) const {
        if (!expandable_ && count > Remaining()) ThrowNotExpandable(count);
    }

    /// Reads exactly out.size() bytes, or throws EndOfDataError and consumes nothing.
    void ReadExact(std::span<std::uint8_t> out) {
        if (out.size() > Remaining()) ThrowEndOfData(out.size());
        if (!out.empty()) std::memcpy(out.data(), data_.data() + position_, out.size());
        position_ += out.size();
    }

    /// Up to `count` bytes from the position (fewer at the end of the stream), consumed.
    std::span<const std::uint8_t> Take(std::size_t count) {
        const std::size_t n = count < Remaining() ? count : Remaining();
        std::span<const std::uint8_t> taken(data_.data() + position_, n);
        position_ += n;
        return taken;
    }

    /// The whole content, from the first byte to the length, whatever the position.
    std::span<const std::uint8_t> Data() const { return {data_.data(), length_}; }

  private:
    // Makes the storage hold at least `end` bytes (a growable stream) or refuses (a fixed-size one).
    void Grow(std::size_t end);
    [[noreturn]] void ThrowEndOfData(std::size_t wanted) const;
    [[noreturn]] void ThrowNotExpandable(std::size_t count) const;

    // A growable stream's storage is its capacity: bytes from length_ on are zero and unused.
    std::vector<std::uint8_t> data_;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
    bool expandable_;
};

}  // namespace hollin::net
