#pragma once
// Where the cryptographic operations send their error lines.
//
// Refused inputs ("Invalid uint64 key", "Invalid des crypt text", the Base64 "error buffer: " line) are
// reported here and the operation returns an empty result. The engine log is not reachable from this
// layer, so the sink is a plain function that the host replaces at start-up; until then every line goes
// to standard error.
//
// Threading: the operations may run on any thread, so the sink may be called concurrently from several
// threads and must be safe for that. Replacing the sink is safe at any time; a call that already fetched
// the old sink finishes with it.

#include <functional>
#include <string_view>

namespace hollin::crypto {

using ErrorSink = std::function<void(std::string_view line)>;

/// Installs the sink for error lines. An empty function restores the default (standard error).
void SetErrorSink(ErrorSink sink);

/// Sends one error line to the current sink.
void ReportError(std::string_view line);

}  // namespace hollin::crypto
