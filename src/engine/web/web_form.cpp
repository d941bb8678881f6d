/*
 * Collects form parts and encodes them as a request body with a matching content type. A form
 * without files becomes a URL-encoded string; one part with a file name switches the whole form to
 * multipart. The body and the content type are computed separately from the same parts, so both
 * must be read without adding a part in between, or their boundaries may differ.
 */
#include "engine/web/web_form.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace hollin::engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

/// A name in a part header: the characters that would end the quoted text or the line, percent-encoded.
std::string HeaderSafe(std::string_view text) {
    // A quote becomes %22 and a line feed %0A; a percent sign already in the text is left as it
    // is.
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\r' || c == '\n') {
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

void Append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

bool Contains(const Bytes& haystack, std::string_view needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

}  // namespace

std::string FormUrlEncode(std::string_view text) {
    std::string out;
    // Read as unsigned so that bytes from 0x80 up give a table index of 0 to 15. The UTF-8 bytes
    // C3 A9 become %C3%A9.
    for (const unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void WebForm::AddField(std::string name, std::string value) {
    // The empty file name marks a plain field, which HasFiles and data() test for.
    parts_.push_back({std::move(name), Bytes(value.begin(), value.end()), {}, {}});
}

void WebForm::AddBinaryData(std::string name, Bytes data, std::string file_name, std::string mime_type) {
    // The default is needed for more than display: without a file name the part would be treated
    // as a plain field.
    if (file_name.empty()) file_name = "file.dat";
    if (mime_type.empty()) mime_type = "application/octet-stream";
    parts_.push_back({std::move(name), std::move(data), std::move(file_name), std::move(mime_type)});
}

bool WebForm::HasFiles() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return !p.file_name.empty(); });
}

std::string WebForm::Boundary() const {
    // Tries numbered candidates until one occurs in no part. This ends because finite parts can
    // contain only finitely many of them, and it gives the same answer each time for the same
    // parts.
    for (unsigned n = 0;; ++n) {
        const std::string candidate = "hollin-form-boundary-" + std::to_string(n);
        const bool clear = std::none_of(parts_.begin(), parts_.end(), [&](const Part& p) {
            return Contains(p.data, candidate) || p.name.find(candidate) != std::string::npos ||
                   p.file_name.find(candidate) != std::string::npos ||
                   p.mime_type.find(candidate) != std::string::npos;
        });
        if (clear) return candidate;
    }
}

Bytes WebForm::data() const {
    Bytes out;
    // An empty form also takes this path and gives an empty body.
    if (!HasFiles()) {
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (i) out.push_back('&');
            Append(out, FormUrlEncode(parts_[i].name));
            out.push_back('=');
            Append(out, FormUrlEncode(std::string_view(reinterpret_cast<const char*>(parts_[i].data.data()),
                                                       parts_[i].data.size())));
        }
        return out;
    }
    const std::string boundary = Boundary();
    for (const Part& p : parts_) {
        Append(out,
               "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + HeaderSafe(p.name) + "\"");
        if (!p.file_name.empty())
            Append(out, "; filename=\"" + HeaderSafe(p.file_name) +
                            "\"\r\nContent-Type: " + HeaderSafe(p.mime_type));
        // The blank line ends the part's headers; the data follows byte for byte, without
        // encoding.
        Append(out, "\r\n\r\n");
        out.insert(out.end(), p.data.begin(), p.data.end());
        Append(out, "\r\n");
    }
    // The two trailing dashes mark the end of the last part.
    Append(out, "--" + boundary + "--\r\n");
    return out;
}

std::string WebForm::contentType() const {
    return HasFiles() ? "multipart/form-data; boundary=" + Boundary() : "application/x-www-form-urlencoded";
}

}  // namespace hollin::engine
