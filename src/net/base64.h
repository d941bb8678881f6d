#pragma once
// The message buffers use the system's one Base64 codec, which lives in the crypto library (net stands
// above crypto, so both reach it there).

#include "crypto/base64.h"

namespace hollin::net {
using crypto::Base64;
}  // namespace hollin::net
