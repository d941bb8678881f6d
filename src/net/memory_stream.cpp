/*
 * Holds the stream's length changes, the storage growth behind Claim, and the refusals. Storage
 * size and stream length are separate, so growth leaves length_ alone and the caller moves it
 * afterwards.
 */
#include "net/memory_stream.h"

#include <algorithm>
#include <string>

namespace hollin::net {
namespace {
// A first write reserves this much, so that a typical message does not reallocate.
constexpr std::size_t kInitialCapacity = 256;
}  // namespace

void MemoryStream::Seek(std::size_t position) {
    if (position > length_) {
        throw ByteStreamError("seek to " + std::to_string(position) + " beyond the stream's length " +
                              std::to_string(length_));
    }
    position_ = position;
}

void MemoryStream::SetLength(std::size_t length) {
    if (!expandable_) throw ByteStreamError("the length of a fixed-size stream cannot change");
    if (length > data_.size()) Grow(length);
    // Zeroes the bytes being cut off, because a later extension within the same storage exposes
    // them again without clearing them.
    if (length < length_)
        std::fill(data_.begin() + static_cast<std::ptrdiff_t>(length),
                  data_.begin() + static_cast<std::ptrdiff_t>(length_), 0);
    length_ = length;
    position_ = std::min(position_, length);
}

void MemoryStream::Grow(std::size_t end) {
    // Claim calls this before it moves position_, so the difference is the size of the refused
    // write.
    if (!expandable_) ThrowNotExpandable(end - position_);
    // Doubling keeps repeated small writes cheap: 257 bytes wanted of 256 give 512.
    data_.resize(std::max({end, data_.size() * 2, kInitialCapacity}));
}

void MemoryStream::ThrowNotExpandable(std::size_t count) const {
    throw ByteStreamError("write of " + std::to_string(count) + " bytes at " + std::to_string(position_) +
                          " passes the end of a fixed-size stream of " + std::to_string(length_) + " bytes");
}

void MemoryStream::ThrowEndOfData(std::size_t wanted) const {
    throw EndOfDataError("end of data: " + std::to_string(wanted) + " bytes wanted, " +
                         std::to_string(Remaining()) + " left");
}

}  // namespace hollin::net
