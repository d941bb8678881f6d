/*
 * Loads the packaged and the extracted resource list, ranks them by version and then by content,
 * and words the log line for the result. A list that cannot be loaded becomes an empty optional,
 * which leaves the comparison a single failure path. Comparing and reporting are separate steps
 * that keep no state and change neither folder; acting on the outcome is left to the caller.
 */
#include "update/packaged_set_check.h"

#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/bundles/resource_list.h"
#include "update/data_directory.h"

namespace hollin::update {

namespace {

namespace fs = std::filesystem;

std::optional<engine::ResourceList> ReadList(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The size is checked before the read, so an oversized list is never loaded into memory. ec
    // comes first because size means nothing after an error.
    if (ec || size > engine::ResourceListLimits::max_bytes.Get()) return std::nullopt;
    try {
        return engine::ParseResourceList(ReadWholeFile(file));
    } catch (const std::exception&) {
        return std::nullopt;  // a list that cannot be read is reported where it is used
    }
}

}  // namespace

PackagedSetComparison ComparePackagedSet(const std::string& packaged_dir, const std::string& data_dir) {
    using Outcome = PackagedSetComparison::Outcome;
    const fs::path list(engine::kResourceListName);
    const auto packaged = ReadList(fs::path(packaged_dir) / list);
    const auto extracted = ReadList(fs::path(data_dir) / list);
    PackagedSetComparison c;
    // Leaves the defaults in place: Unknown, with both versions 0 even if one of the lists was
    // read.
    if (!packaged || !extracted) return c;
    c.packaged_version = packaged->version;
    c.extracted_version = extracted->version;
    // Content matters only on a tie: packaged 7 against extracted 5 is Newer and 5 against 7 is
    // OlderOrUpdated, while 6 against 6 compares the whole lists.
    if (packaged->version > extracted->version)
        c.outcome = Outcome::Newer;
    else if (packaged->version < extracted->version)
        c.outcome = Outcome::OlderOrUpdated;
    else
        c.outcome = *packaged == *extracted ? Outcome::Same : Outcome::ChangedUnderSameVersion;
    return c;
}

void ReportPackagedSet(const PackagedSetComparison& c, const std::string& packaged_dir,
                       const std::string& data_dir) {
    using Outcome = PackagedSetComparison::Outcome;
    if (c.outcome == Outcome::Newer)
        engine::Log::Info(
            fmt::format("the packaged resources (list version {}) are newer than the ones in {} "
                        "(version {}): they are extracted again",
                        c.packaged_version, data_dir, c.extracted_version));
    // The suggested version is the lowest that would compare as Newer: with both lists at 6, the
    // message proposes 7.
    if (c.outcome == Outcome::ChangedUnderSameVersion)
        engine::Log::Warning(fmt::format(
            "the packaged resources in {} differ from the ones extracted into {} under the same list version "
            "{}, "
            "so the extracted ones are kept (an equal version is not extracted again): pack the changed game "
            "with a higher version, hollin-pack SRC --out DIR --version {}",
            packaged_dir, data_dir, c.packaged_version, c.packaged_version + 1));
}

}  // namespace hollin::update
