#pragma once
// The errors of the in-memory byte streams and the message buffers built on them.

#include <stdexcept>
#include <string>

namespace hollin::net {

/// Misuse of a stream or buffer: a closed buffer, a write past the end of a fixed-size stream, a block
/// too long for its 16-bit count, a negative count.
class ByteStreamError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A fixed-width read with too few bytes left. Nothing was consumed.
class EndOfDataError : public ByteStreamError {
  public:
    using ByteStreamError::ByteStreamError;
};

}  // namespace hollin::net
