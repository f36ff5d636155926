// A fresh, empty Morvane database: the target schema (config/morvane.sql)
// and the account sets it is to hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace mo::cli {

struct AccountSet {
  int32_t accountId;
  std::string corpName;  // UTF-8
};

// Writes the database `file` from `schemaSql` with one corp row per
// account set, replacing what is there; throws std::runtime_error when it
// cannot.
void makeMorvaneTarget(const std::filesystem::path& file, const std::string& schemaSql,
                       std::span<const AccountSet> accountSets);

}  // namespace mo::cli
