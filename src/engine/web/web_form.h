#pragma once
// A form for a POST: named text fields and, optionally, files. Without files it is sent as
// "application/x-www-form-urlencoded"; with any, as "multipart/form-data" whose boundary occurs in none of
// the parts. Names and file names cannot break out of their header: '"', CR and LF in them are
// percent-encoded, as browsers do. Main thread only.

#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/object.h"

namespace hollin::engine {

class WebForm : public Object {
  public:
    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, Bytes data, std::string file_name = "file.dat",
                       std::string mime_type = "application/octet-stream");

    /// The body to send.
    Bytes data() const;
    /// The Content-Type header's value for data(), with the boundary of a multipart form.
    std::string contentType() const;

  private:
    struct Part {
        std::string name;
        Bytes data;
        std::string file_name;  // empty for a text field
        std::string mime_type;
    };
    bool HasFiles() const;
    std::string Boundary() const;

    std::vector<Part> parts_;
};

/// "application/x-www-form-urlencoded" encoding of one name or value: A-Z a-z 0-9 - . _ ~ as they are,
/// space as '+', every other byte as %XX.
std::string FormUrlEncode(std::string_view text);

}  // namespace hollin::engine
