#pragma once

#include <nlohmann/json_fwd.hpp>

#include "schoolfile/SchoolFileReader.hpp"

namespace db {

// A school held as a document in memory, in the school file's keys: the spreadsheet reader gathers its cells so,
// and the school file's rules (SchoolFileReader's, then SchoolChecks) read it without it being written as text.
SchoolFileReader::Result readSchoolDocument(const nlohmann::json& root, const SchoolFileOptions& options);

} // namespace db
