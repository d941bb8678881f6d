#pragma once
// The packaged set against the one extracted earlier. Extraction copies the packaged resources when
// the data directory has no complete set or the engine version changed; two more cases are decided
// here, by the two "files.txt":
// - the packaged list has a higher version than the extracted one: the application ships a newer
//   set than the data directory holds (hot update never replaces a newer installed set, but an older
//   one must not outlive the application that replaced it), so it is extracted again;
// - the same version, but different files: a studio packed a changed game without a new version. The
//   extracted set is kept, as for any equal version, and a warning says so and how to give the packer
//   a higher one; otherwise the old scripts would run without a word.

#include <cstdint>
#include <string>

namespace hollin::update {

struct PackagedSetComparison {
    enum class Outcome {
        Unknown,                 // a list is missing, unreadable or over the size limit
        Same,                    // the same list
        OlderOrUpdated,          // the extracted set is newer (a hot update's, say)
        Newer,                   // the packaged set is newer: extract it
        ChangedUnderSameVersion  // keep the extracted set, and warn
    };
    Outcome outcome = Outcome::Unknown;
    std::int64_t packaged_version = 0;
    std::int64_t extracted_version = 0;
};

/// Reads the packaged and the extracted "files.txt" (each bounded by the list size limit).
PackagedSetComparison ComparePackagedSet(const std::string& packaged_dir, const std::string& data_dir);

/// The engine-log line for an outcome: the warning for ChangedUnderSameVersion, an information line
/// for Newer, nothing for the others.
void ReportPackagedSet(const PackagedSetComparison& comparison, const std::string& packaged_dir,
                       const std::string& data_dir);

}  // namespace hollin::update
